// The parts of a tile object the level types work with: its collision
// shape, its picture's renderer, and copies made from a template tile.
#pragma once

#include <optional>
#include <vector>

#include "core/board_view.h"
#include "core/tile_desp.h"
#include "platform/shapes/bounds.h"

namespace eng {
class SceneObject;
class Shape;
class SpriteView;
}  // namespace eng

namespace glyph {

eng::Shape* shapeOf(const TileDesp& tile);
eng::SpriteView* pictureOf(const TileDesp& tile);
// The world box of the tile's collision shape; none for a tile without one.
std::optional<eng::Bounds> boxOf(const TileDesp& tile);
// Whether the tile's collision shape takes part in touches.
bool touchable(const TileDesp& tile);
void setTouchable(TileDesp& tile, bool on);

// The tile as a board view shows it: its identity as the match, its box
// (or its position, for a tile without one), the middle of the box as the
// place a touch finds it, whether it is shown and touchable.
BoardPiece boardPiece(const TileDesp& tile, BoardPiece::Role role);

// The tile's place in a list of tiles, or -1.
int indexOfTile(const std::vector<TileDesp*>& tiles, const TileDesp* tile);

// A copy of the template's object under parent, keeping the template's local
// place and its inactive state; null (and nothing made) if the copy has no
// TileDesp.
TileDesp* copyTile(const TileDesp& tilePref, eng::SceneObject& parent);

}  // namespace glyph
