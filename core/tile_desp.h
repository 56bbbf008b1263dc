// One tile of a board: the picture it shows and the identity that decides
// which tiles belong together. The tile object also carries the sprite
// renderer that draws the picture, a collision box so that a touch finds the
// tile, and as its first child the selection highlight (hidden by default).
#pragma once

#include "platform/gfx/sprite.h"
#include "platform/scene/component.h"

namespace glyph {

class TileDesp : public eng::ComponentOf<TileDesp> {
 public:
  eng::Sprite image;  // the picture last given to the tile
  int row = 0;        // place of the picture within its picture group
  int colum = 0;      // the group (column) of the tile; 0 where there is one group
  int CorrectId = 0;  // tiles belong together exactly when these are equal

  // Shows img and makes the tile picture `row` of group `colum`; CorrectId
  // always becomes row.
  void SetData(const eng::Sprite& img, int row, int colum);
  // Highlights the tile with a short punch of its scale. A tween still
  // running on the tile (a move, an earlier punch) jumps to its end first,
  // without its callbacks, so the punch always starts from scale 1.
  void OnSelect();
  void OnUnselect();
  // Draws nothing until the next SetData; the identity is kept.
  void Release();

 private:
  void showHighlight(bool on) const;
};

// Whether two tiles belong together.
inline bool belongTogether(const TileDesp& a, const TileDesp& b) { return a.CorrectId == b.CorrectId; }

}  // namespace glyph
