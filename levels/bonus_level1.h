// The gap-filling bonus level: a strip of four pads shows three pictures of a
// series and an empty fourth pad, the gap; below lies a row of answers, one
// per group, in shuffled order. The player drags the answer that completes
// the series onto the strip, it flies into the gap, and the strip fades over
// to the next group. Solved (as a special level) when the last group is
// complete.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/picture_sets.h"
#include "platform/base/vec.h"

namespace eng {
class SceneObject;
}

namespace glyph {

class TileDesp;

class BonusLevel1 : public eng::ComponentOf<BonusLevel1, Level> {
 public:
  static constexpr int kPadCount = 4;  // pad 3 is the gap
  static constexpr float kAnswerPitch = 2.0f;
  // A wrong answer flies back to its column at this height, so the answer
  // template is authored there too.
  static constexpr float kReturnHeight = -4.0f;
  static constexpr float kFlySeconds = 0.1f;
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kTutorDelaySeconds = 0.5f;
  // A right answer overlapping the strip still has to be this close to the
  // strip's centre, in world units.
  static constexpr float kDropReach = 10.0f;
  static constexpr int kHeldOrder = 10;  // drawn above everything while dragged

  BonusLevel1() = default;
  // A copy takes the authored groups only; a run starts at Init.
  BonusLevel1(const BonusLevel1& other) : ComponentOf(other), Group(other.Group) {}

  // --- authored ---
  // One series per entry, played in order: sprites 0 to 2 stand on pads 0
  // to 2, sprite 3 is the answer that fills the gap.
  std::vector<SpriteContainer> Group;

  void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger) override;
  void CheckInput() override;
  void OnHintVideoClose(bool result) override;
  void DoTutor() override;

  // Whether the held answer, dropped where it is, fills the gap: it is the
  // current group's answer and lies on the strip.
  bool holdTileCanPlace(TileDesp& holdtile);
  // The answer has arrived in the gap: the level is solved after the last
  // group, otherwise the strip fades over to the next group.
  void OnPlacedLack(TileDesp& holdeTile);
  // A wrong drop: the cross where it lies, and back to its own column.
  void OnErrorMoveBack(TileDesp& holdTile);
  // The finger drags the current group's answer to the gap.
  void HintLogic();
  void FingerAni(eng::Vec3 startPos, eng::Vec3 endPos);
  // Shapes the authored groups for the default of three series of four.
  void EditorInit();

  // From a right drop until the next group has faded in, the strip's change
  // hangs on tweens that a pick-up would kill (leaving currGroupId ahead of
  // the pads, or the pads half faded), so no answer can be picked up then.
  bool stripChanging() const { return stripChanging_; }

  // The x of answer column `index` in a row of `count` answers: two units
  // apart, centred on x = 0.
  static float answerColumnX(std::size_t index, std::size_t count);

  BoardView board() const override;

  // --- the run, read-only ---
  // Children 0 to 3 of "pad"; the last is the gap.
  const std::vector<TileDesp*>& padTiles() const { return pads; }
  const std::vector<TileDesp*>& answers() const { return lacks; }
  const TileDesp* heldAnswer() const { return currHitTile; }
  int group() const { return currGroupId; }

 private:
  void fillPads(int group);
  void pickUp(TileDesp& tile);
  void release();
  void advanceStrip();
  void fadePads(float alpha, float seconds);
  bool isPad(const TileDesp& tile) const;
  eng::SceneObject* strip() const;
  TileDesp* tileUnderPointer() const;
  void logError(const std::string& text) const;

  bool stripChanging_ = false;

  // --- the run ---
  std::vector<TileDesp*> pads;   // children 0 to 3 of "pad"; not owned
  std::vector<TileDesp*> lacks;  // the answers in displayed order; made by Init
  TileDesp* currHitTile = nullptr;
  int currGroupId = 0;  // the group being played; rises at the release of its answer
};

}  // namespace glyph
