/*
 * Fills the engine's component registry, then loads one scene into the world through that same
 * registry and keeps the errors the loader reports.
 */
#include "core/game_session.h"

#include "core/core_components.h"
#include "levels/level_components.h"
#include "platform/resources/scene_loader.h"
#include "platform/runtime/engine.h"
#include "screens/screen_components.h"

namespace glyph {

void registerGameComponents(eng::ComponentRegistry& registry) {
  registerCoreComponents(registry);
  registerScreenComponents(registry);
  registerLevelComponents(registry);
}

GameSession::GameSession(eng::Engine& engine, std::string_view scene) {
  // Must come before the load, which is handed this registry to build the scene's components.
  registerGameComponents(engine.registry());
  const eng::SceneLoader loader(engine.resources(), engine.registry());
  auto added = loader.loadInto(engine.world(), scene);
  errors_ = std::move(added.errors);
  // ok() reads errors_, so the move above has to come first.
  if (!ok())
    engine.log().error("the game scene " + std::string(scene) + " cannot be loaded: " + std::to_string(errors_.size()) +
                       " error(s) above");
}

}  // namespace glyph
