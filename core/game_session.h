// Brings the game up in an engine: every component type registered under the
// name scene files use, then the game scene loaded into the world. The
// game's single-instance services come up as the scene's components wake.
#pragma once

#include <string_view>
#include <vector>

#include "platform/resources/scene_error.h"

namespace eng {
class ComponentRegistry;
class Engine;
}  // namespace eng

namespace glyph {

// Core, screens, levels and the services the scene places.
void registerGameComponents(eng::ComponentRegistry& registry);

class GameSession {
 public:
  static constexpr std::string_view kGameScene = "Scenes/game";

  // Registers the game's components in the engine and loads the game scene.
  // A scene with errors is refused whole: nothing is added, every error is
  // in the log and in errors().
  explicit GameSession(eng::Engine& engine, std::string_view scene = kGameScene);

  bool ok() const { return errors_.empty(); }
  const std::vector<eng::SceneError>& errors() const { return errors_; }

 private:
  std::vector<eng::SceneError> errors_;
};

}  // namespace glyph
