// The two-area sorting bonus level: two areas each show an example of their
// category, and one picture at a time waits in the waiting zone. The player
// drags it into the area it belongs to, where it joins that area's row; a
// wrong area, or neither, sends it back. Solved (as a special level) once
// every picture is sorted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/picture_sets.h"
#include "platform/base/vec.h"
#include "platform/tween/tween.h"

namespace eng {
class SceneObject;
}

namespace glyph {

class TileDesp;

class BonusLevel2 : public eng::ComponentOf<BonusLevel2, Level> {
 public:
  static constexpr float kSlotPitch = 1.6f;
  static constexpr float kSortSeconds = 0.1f;
  static constexpr float kReturnSeconds = 0.2f;

  BonusLevel2() = default;
  // A copy takes the authored groups only; a run starts at Init.
  BonusLevel2(const BonusLevel2& other) : ComponentOf(other), Group(other.Group) {}

  // --- authored ---
  // Entry 0 holds the first area's pictures, entry 1 the second's; the first
  // picture of each is its area's example.
  std::vector<SpriteContainer> Group;

  void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger) override;
  void CheckInput() override;
  void OnHintVideoClose(bool result) override;
  void DoTutor() override;

  // Whether the held picture lies on the area of its own category.
  bool canPlace(TileDesp& holdTile);
  // Whether no picture is left to offer.
  bool checkSuccess() const;
  // The next picture to offer (the first still hidden), or null.
  TileDesp* getTileToShow();
  // The finger drags the waiting picture to its area's next free slot.
  void HintLogic();
  void FingerAni(eng::Vec3 startPos, eng::Vec3 endPos);
  // Shapes the authored groups for two categories of four.
  void EditorInit();

  // The area a picture of this category belongs in: 0 for are1, any other
  // value for are2.
  static bool belongsToSecondArea(int correctId) { return correctId != 0; }
  // Slot k of an area whose row has `count` slots, from the area's centre.
  static float slotOffsetX(std::size_t k, std::size_t count);
  // Where slot k of the area lies in the world.
  eng::Vec3 slotPosition(const eng::SceneObject& area, int k) const;

  BoardView board() const override;

  // --- the run, read-only ---
  const eng::SceneObject* firstArea() const { return are1; }
  const eng::SceneObject* secondArea() const { return are2; }
  const eng::SceneObject* waitingZone() const { return waitZone; }
  const TileDesp* heldPicture() const { return currHoldTile; }
  const TileDesp* waitingPicture() const { return currWaitTile; }
  const std::vector<TileDesp*>& firstAreaPictures() const { return are1Tiles; }
  const std::vector<TileDesp*>& secondAreaPictures() const { return are2Tiles; }
  // Both categories, in the order the pictures are offered.
  const std::vector<TileDesp*>& offerOrder() const { return allTiles; }
  // Pictures sorted into each area, the examples not counted.
  int sortedIntoFirst() const { return are1FillNum; }
  int sortedIntoSecond() const { return are2FillNum; }

 private:
  void resolveSceneObjects();
  void pickUp(TileDesp& tile);
  void release();
  void sort(TileDesp& tile);
  void sendBack(TileDesp& tile);
  void offerNext();
  // A sorted picture's flight is part of the board, not of the tutorial:
  // a pick-up, which kills every tween, first lets each one land.
  void landSortedPictures();
  eng::SceneObject* areaOf(const TileDesp& tile) const;
  TileDesp* tileUnderPointer() const;
  void logError(const std::string& text) const;

  std::vector<eng::Tween> sortedFlights_;

  // --- the run; the scene objects are children of the level, found at the first Init ---
  TileDesp* tilePref = nullptr;          // "tile", hidden, so copies start hidden
  eng::SceneObject* are1 = nullptr;      // "are1", its box is the first area's drop zone
  eng::SceneObject* are2 = nullptr;      // "are2"
  eng::SceneObject* waitZone = nullptr;  // "wait zone"
  TileDesp* currHoldTile = nullptr;      // the picture being dragged
  TileDesp* currWaitTile = nullptr;      // the picture offered now
  std::vector<TileDesp*> are1Tiles;      // first category in authored order; [0] the example
  std::vector<TileDesp*> are2Tiles;      // second category
  std::vector<TileDesp*> allTiles;       // both, shuffled: the order pictures are offered in
  int are1FillNum = 0;                   // sorted into each area, the example not counted
  int are2FillNum = 0;
};

}  // namespace glyph
