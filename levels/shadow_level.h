// The shadow-matching level: a row of dark silhouettes above the board's
// middle line and, mirrored below it in their own shuffled order, the same
// pictures in colour. A coloured tile dragged close enough to its own
// silhouette snaps onto it and covers it; released anywhere else it flies
// home. When every silhouette is covered the level reports a special
// success. There is no error cross here.
//
// The level object's child "shadow tile" is the template of both rows: its
// tint (with its silhouette flag) is the shadow look, and its height the
// height of the shadows; the coloured row lies at the mirror height, one
// drawing order above it. Only tiles at or below the middle line can be
// picked up.
#pragma once

#include <vector>

#include "core/level.h"
#include "core/tile_desp.h"
#include "platform/base/vec.h"
#include "platform/gfx/sprite.h"
#include "platform/tween/tween.h"

namespace glyph {

class ShadowLevel : public eng::ComponentOf<ShadowLevel, Level> {
 public:
  static constexpr float kSnapDistance = 1.0f;  // centre to centre, at most
  static constexpr float kSnapSeconds = 0.1f;
  static constexpr float kHomeSeconds = 0.2f;

  // Where a held tile would snap: the matching shadow's position, when it
  // may snap at all.
  struct NearestPosition {
    eng::Vec3 position;
    bool canPlace = false;
  };

  ShadowLevel() = default;
  // A copy takes the authored pictures only; it lays out its own tiles.
  ShadowLevel(const ShadowLevel& other);

  // --- authored ---
  std::vector<eng::Sprite> Array;  // one picture per pair

  void OnHintVideoClose(bool result) override;
  void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger) override;
  void DoTutor() override;
  void CheckInput() override;

  // Whether the held tile's box overlaps (touching counts) any shadow still
  // showing.
  bool checkIntersection(const TileDesp& held) const;
  // Among the showing shadows whose boxes overlap the held tile's, the one
  // whose centre is nearest and within kSnapDistance (ties to the later in
  // display order); canPlace when that one is the held tile's own.
  NearestPosition getNearestPosition(const TileDesp& held) const;
  // Reports success once no shadow shows.
  void checkSuccess();
  // Demonstrates the left-most uncovered shadow: from its coloured tile to it.
  void HintLogic();
  void FingerAni(eng::Vec3 startPos, eng::Vec3 endPos);

  // The x of column i of the rows.
  float columnX(int i) const;

  BoardView board() const override;

  // --- the run, read-only ---
  const std::vector<TileDesp*>& pictures() const { return colorTiles; }
  const std::vector<TileDesp*>& shadows() const { return shadowTiles; }
  const TileDesp* heldPicture() const { return holdTile; }
  const TileDesp* tileTemplate() const { return tile; }

 private:
  enum class Press { Handled, Ignored };

  Press pickUp(eng::Vec2 pointer);
  void drag(eng::Vec2 pointer);
  void release();
  void snap(TileDesp& placed, eng::Vec3 position);
  void sendHome(TileDesp& released);
  // Hides the shadows the placed picture covers, then tests for success.
  void coverShadows(int correctId);
  // Brings every snap and flight home still under way to its end, with its
  // completion. A pick-up stops every tween of the board; run first, this
  // keeps a snapped tile's shadow hidden and its success tested, and every
  // released tile home, where it can be picked up again.
  void settleMoves();

  std::vector<eng::Tween> moves_;  // snaps and flights home, possibly still under way

  // --- the run ---
  TileDesp* tile = nullptr;            // the child "shadow tile", found at every Init
  std::vector<TileDesp*> colorTiles;   // display order: index = home column
  std::vector<TileDesp*> shadowTiles;  // display order: index = column
  float tileWidth = 2;                 // column pitch
  TileDesp* holdTile = nullptr;        // the coloured tile last picked up
};

}  // namespace glyph
