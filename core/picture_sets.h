// The authored pictures of a level. A pair-linking level reads a LevelData:
// entry c of AllSprites holds column c, and its picture r belongs to the
// tile whose row (and CorrectId) is r. The other level types read picture
// groups as SpriteContainers.
#pragma once

#include <vector>

#include "platform/gfx/sprite.h"

namespace glyph {

struct Sprites {
  std::vector<eng::Sprite> sprites;
};

struct LevelData {
  std::vector<Sprites> AllSprites;
};

struct SpriteContainer {
  std::vector<eng::Sprite> content;
};

}  // namespace glyph
