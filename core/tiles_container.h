// One column of a tile field: its tiles in list order.
#pragma once

#include <vector>

#include "core/tile_desp.h"
#include "platform/resources/reference_remap.h"

namespace glyph {

struct TilesContainer {
  std::vector<TileDesp*> tiles;  // authored in the field; not owned

  void remapReferences(const eng::CloneMap& map) { eng::remapFields(map, tiles); }
};

}  // namespace glyph
