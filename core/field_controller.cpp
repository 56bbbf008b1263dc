/*
 * Releases a field's tiles column by column, skipping null entries.
 */
#include "core/field_controller.h"

namespace glyph {

void FieldController::ReleaseGame() {
  for (TilesContainer& column : AllTiles)
    for (TileDesp* tile : column.tiles)
      if (tile) tile->Release();
}

}  // namespace glyph
