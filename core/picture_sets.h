// The authored pictures of a level. A pair-linking level reads a LevelData:
// entry c of AllSprites holds column c, and its picture r belongs to the
// tile whose row (and CorrectId) is r. The other level types read picture
// groups as SpriteContainers.
#pragma once

#include <cstddef>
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

// The authoring shape of a level's groups: count groups of perGroup
// pictures. With the right number of groups, a group of the right size keeps
// its pictures and any other is emptied to that size; otherwise every group
// starts empty.
inline void shapeGroups(std::vector<SpriteContainer>& groups, std::size_t count, std::size_t perGroup) {
  if (groups.size() != count) {
    groups.assign(count, SpriteContainer{std::vector<eng::Sprite>(perGroup)});
    return;
  }
  for (SpriteContainer& group : groups)
    if (group.content.size() != perGroup) group.content.assign(perGroup, eng::Sprite{});
}

}  // namespace glyph
