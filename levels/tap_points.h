// Where a tap finds each missing part of a tap level's picture, and where it
// finds none: the places a player aims at, worked out from the tap regions
// as the scene holds them.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/vec.h"

namespace eng {
class SceneObject;
}

namespace glyph {

struct TapPoints {
  // One entry per part of the picture, in child order: a point inside the
  // part's tap region and no other missing part's; none for a part that is
  // drawn, has no region, or whose region has no such point.
  std::vector<std::optional<eng::Vec2>> parts;
  // A point of the picture where no missing part lies.
  std::optional<eng::Vec2> blank;
};

// The picture's parts are its children; a part is missing while its sprite
// is not drawn.
TapPoints tapPoints(const eng::SceneObject& picture);

}  // namespace glyph
