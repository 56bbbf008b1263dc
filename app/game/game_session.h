// Brings the game up in an engine: every component type registered under the
// name scene files use, the game's services provided in the world, then the
// game scene loaded. The single-instance components come up as the scene's
// components wake: the ad facade (which makes the main-thread dispatcher),
// the event log, then the game controller.
//
//   eng::Engine engine(options);
//   GameSession session(engine);   // engine must outlive it
//   if (!session.ok()) ...         // errors() says why
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/game_components.h"
#include "app/game/game_services.h"
#include "platform/resources/scene_error.h"

namespace eng {
class Engine;
}

namespace glyph {

class GameSession {
 public:
  static constexpr std::string_view kGameScene = "Scenes/game";

  // Registers the game's components in the engine, provides the game's
  // services and loads the game scene. A scene with errors is refused whole:
  // nothing is added, every error is in the log and in errors().
  explicit GameSession(eng::Engine& engine, std::string_view scene = kGameScene);
  // Destroys every object of the world, then the services they used.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  bool ok() const { return errors_.empty(); }
  const std::vector<eng::SceneError>& errors() const { return errors_; }

  GameServices& services() { return *services_; }
  // The app was opened through url, as the social service reports it.
  void deliverDeepLink(std::string url);

 private:
  eng::Engine& engine_;
  std::unique_ptr<GameServices> services_;
  std::vector<eng::SceneError> errors_;
};

}  // namespace glyph
