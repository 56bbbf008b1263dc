// One problem found while loading a scene file, located precisely enough to
// fix it: the file, the object's path in the scene, the field.
#pragma once

#include <string>

namespace eng {

struct SceneError {
  std::string file;        // resource file, as "Scenes/game.json"
  std::string objectPath;  // "Canvas/finish/title"; empty for file-level errors
  std::string field;       // "UiText.color", "TilesContainer.tiles[2]"; may be empty
  std::string message;
  int line = 0;  // set for syntax errors only
  int column = 0;

  // "Scenes/game.json: Canvas/finish/title: UiText.color: expected a colour..."
  std::string text() const;
};

}  // namespace eng
