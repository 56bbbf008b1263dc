/*
 * Builds the session, then either returns its error texts and lets it be destroyed, or delivers
 * any deep link and passes ownership to the caller.
 */
#include "app/game_start.h"

#include "app/game/game_session.h"

namespace glyph {

BuiltScene startGame(eng::Engine& engine, const Options& options) {
  auto session = std::make_unique<GameSession>(engine);
  BuiltScene built;
  if (!session->ok()) {
    for (const eng::SceneError& e : session->errors()) built.errors.push_back(e.text());
    return built;
  }
  if (options.deepLink) session->deliverDeepLink(*options.deepLink);
  built.owner = std::move(session);
  return built;
}

}  // namespace glyph
