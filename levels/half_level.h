// The half-matching level: a fixed row of upper halves, and below it, on
// slot markers, the matching lower halves in shuffled order. The player
// drags a lower half onto its upper half to complete the picture; a wrong
// drop shows the error cross and the half flies back to its slot. When every
// picture is complete the level reports a special success.
//
// The level object's children: "tile" and "slot" (templates), "up half"
// (where the upper halves go; its tiles never move) and "cross" (the error
// cross). The rows stand at x = centredColumnX(i, n, 2.4); the lower halves
// and slots at the height of the templates.
#pragma once

#include <vector>

#include "core/level.h"
#include "core/picture_sets.h"
#include "core/tile_desp.h"
#include "platform/base/vec.h"
#include "platform/gfx/sprite.h"

namespace glyph {

class HalfLevel : public eng::ComponentOf<HalfLevel, Level> {
 public:
  static constexpr float kColumnPitch = 2.4f;
  static constexpr float kCompleteScale = 1.5f;
  static constexpr float kJoinSeconds = 0.1f;    // a correct half slides into place
  static constexpr float kReturnSeconds = 0.3f;  // a wrong one flies back to its slot

  HalfLevel() = default;
  // A copy takes the authored pictures only; it lays out its own tiles.
  HalfLevel(const HalfLevel& other);

  // --- authored ---
  // Entry 0: the upper halves; entry 1: the lower halves, sprite k the lower
  // half of upper half k. Further entries are laid out as lower halves too.
  std::vector<SpriteContainer> Group;
  // Entry k: the complete picture shown once pair k is joined.
  std::vector<eng::Sprite> Completions;

  void OnHintVideoClose(bool result) override;
  void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger) override;
  void DoTutor() override;
  void CheckInput() override;

  // Whether the held half, dropped where it is, completes a picture. endTile
  // is the first upper half (in authored order) whose box overlaps the held
  // half's, touching included; null when none does. A completed picture's
  // box is switched off and takes no part.
  bool canPlace(const TileDesp& holdtile, TileDesp*& endTile) const;
  // Reports success once every pair is joined.
  void checkSuccess();
  // Demonstrates the next open pair with the finger: from its lower half to
  // the first upper half, in authored order, not yet completed.
  void HintLogic();
  void FingerAni(eng::Vec3 startPos, eng::Vec3 endPos);
  // Prepares the authored data for the default of three pairs (an authoring
  // aid; the game never calls it).
  void EditorInit();

  // The number of pairs: the length of Group entry 0.
  int pairCount() const;

  BoardView board() const override;

  // --- the run, read-only ---
  const std::vector<TileDesp*>& upperHalves() const { return upHalfs; }
  const std::vector<TileDesp*>& lowerHalves() const { return downHalfs; }
  const std::vector<TileDesp*>& completed() const { return completion; }
  const std::vector<eng::SceneObject*>& slotMarkers() const { return slots; }
  const TileDesp* heldHalf() const { return currHoldTile; }
  const TileDesp* tileTemplate() const { return tilePref; }
  const eng::SceneObject* slotTemplate() const { return slotPref; }

 private:
  void layOut();
  void pickUp(eng::Vec2 pointer);
  void drop();
  void join(TileDesp& held, TileDesp& upper);
  void sendBack(TileDesp& held);
  eng::Vec3 slotPosition(int index, float height) const;

  // --- the run ---
  std::vector<TileDesp*> upHalfs;     // in authored order
  std::vector<TileDesp*> downHalfs;   // in displayed order: index = slot
  std::vector<TileDesp*> completion;  // lower halves placed correctly
  std::vector<eng::SceneObject*> slots;
  TileDesp* tilePref = nullptr;          // the child "tile", found at the first Init
  eng::SceneObject* slotPref = nullptr;  // the child "slot", found at the first Init
  TileDesp* currHoldTile = nullptr;      // the lower half being dragged
};

}  // namespace glyph
