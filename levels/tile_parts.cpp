/*
 * Helpers that reach a tile's shape and picture through its scene object. The shape lookups allow
 * for a tile without a shape, which then has no box and counts as untouchable.
 */
#include "levels/tile_parts.h"

#include <algorithm>

#include "platform/gfx/sprite_view.h"
#include "platform/scene/scene_object.h"
#include "platform/shapes/shape.h"

namespace glyph {

eng::Shape* shapeOf(const TileDesp& tile) { return tile.object().get<eng::Shape>(); }

eng::SpriteView* pictureOf(const TileDesp& tile) { return tile.object().get<eng::SpriteView>(); }

std::optional<eng::Bounds> boxOf(const TileDesp& tile) {
  const eng::Shape* shape = shapeOf(tile);
  if (!shape) return std::nullopt;
  return shape->worldBounds();
}

bool touchable(const TileDesp& tile) {
  const eng::Shape* shape = shapeOf(tile);
  return shape && shape->enabled();
}

void setTouchable(TileDesp& tile, bool on) {
  // Without a shape this does nothing, and touchable() goes on answering false.
  if (eng::Shape* shape = shapeOf(tile)) shape->setEnabled(on);
}

BoardPiece boardPiece(const TileDesp& tile, BoardPiece::Role role) {
  BoardPiece piece;
  piece.role = role;
  piece.match = tile.CorrectId;
  piece.column = tile.colum;
  const eng::Vec2 at = tile.object().worldPosition().xy();
  // A tile without a shape at (2, -1) gets the empty box (2, -1) to (2, -1), and its touch point
  // falls there too.
  piece.box = boxOf(tile).value_or(eng::Bounds{at, at});
  piece.touch = boxOf(tile) ? piece.box.center() : at;
  piece.shown = tile.object().activeInTree();
  piece.touchable = touchable(tile);
  return piece;
}

int indexOfTile(const std::vector<TileDesp*>& tiles, const TileDesp* tile) {
  auto at = std::find(tiles.begin(), tiles.end(), tile);
  return at == tiles.end() ? -1 : static_cast<int>(at - tiles.begin());
}

TileDesp* copyTile(const TileDesp& tilePref, eng::SceneObject& parent) {
  std::unique_ptr<eng::SceneObject> copy = tilePref.object().instantiate();
  // Tested before the copy joins the parent: returning here destroys it, so the parent is left
  // unchanged.
  if (!copy->get<TileDesp>()) return nullptr;
  return parent.addChild(std::move(copy)).get<TileDesp>();
}

}  // namespace glyph
