// A tile field: the authored columns of tiles of one board shape, found by
// name under the game's fields node. The tiles are authored in place; levels
// only change their pictures, positions and highlights.
#pragma once

#include <vector>

#include "core/tiles_container.h"
#include "platform/scene/component.h"

namespace glyph {

class FieldController : public eng::ComponentOf<FieldController> {
 public:
  std::vector<TilesContainer> AllTiles;  // the columns, in order

  // Every tile of every column stops drawing its picture.
  void ReleaseGame();

  void remapReferences(const eng::CloneMap& map) override { eng::remapFields(map, AllTiles); }
};

}  // namespace glyph
