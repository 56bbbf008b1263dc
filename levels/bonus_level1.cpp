/*
 * Runs a drag-and-drop level: a strip of pads shows one group's pictures with the last left out,
 * and the player drags the missing one there from a row of answers. CheckInput leads a touch
 * through pickUp, dragging and release. A correct drop flies to the gap and goes on through
 * OnPlacedLack and advanceStrip; a wrong one goes through OnErrorMoveBack. currGroupId counts the
 * correct drops, and stripChanging_ bars pick-ups while the strip changes. Tween callbacks hold
 * weak references, since the level or tile may be gone when they run.
 */
#include "levels/bonus_level1.h"

#include <algorithm>
#include <string>

#include "core/game_constant.h"
#include "core/game_manager.h"
#include "core/tile_desp.h"
#include "levels/board_pointer.h"
#include "levels/finger_loops.h"
#include "levels/row_layout.h"
#include "levels/tile_parts.h"
#include "platform/base/log.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/shapes/shape.h"
#include "platform/tween/sprite_tweens.h"
#include "platform/tween/tweens.h"
#include "screens/error_cross_controller.h"

namespace glyph {
namespace {

constexpr int kDefaultGroups = 3;
constexpr std::size_t kSpritesPerGroup = 4;
// This index does double duty: it is the last pad, left empty as the gap, and the place in a
// group's content of the picture that goes to the answer instead.
constexpr std::size_t kGapPad = BonusLevel1::kPadCount - 1;

}  // namespace

float BonusLevel1::answerColumnX(std::size_t index, std::size_t count) {
  return centredColumnX(static_cast<int>(index), static_cast<int>(count), kAnswerPitch);
}

void BonusLevel1::Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* newFinger) {
  Level::Init(fields, linePref, newFinger);
  if (!world()) return;
  pads.clear();
  currGroupId = 0;
  for (TileDesp* answer : lacks)
    if (answer) answer->object().destroy();
  lacks.clear();
  currHitTile = nullptr;
  touchDown = false;
  stripChanging_ = false;
  eng::Tweens& tweens = services().get<eng::Tweens>();
  tweens.kill(object());  // a tutorial wait of the last run must not fire into this one

  eng::SceneObject* templ = object().findChild("tile");
  TileDesp* tilePref = templ ? templ->get<TileDesp>() : nullptr;
  if (!tilePref) {
    logError("needs the answer template \"tile\" with a TileDesp");
  } else {
    // Answer g takes group g's gap picture and CorrectId g, the same number fillPads gives the
    // pads for that group, which is how a drop is matched. A group with too few pictures still
    // gets an answer, with an empty sprite.
    for (std::size_t g = 0; g < Group.size(); ++g) {
      TileDesp* tile = copyTile(*tilePref, object());
      tile->object().setName("answer " + std::to_string(g));
      lacks.push_back(tile);
      const auto& content = Group[g].content;
      tile->SetData(content.size() > kGapPad ? content[kGapPad] : eng::Sprite{}, static_cast<int>(g), 0);
      tile->object().setActive(true);
    }
    // Only the list order changes; each identity stays with its tile. If the order becomes 2, 0,
    // 1, the answer for group 2 stands in column 0, and OnErrorMoveBack later works out the same
    // column from the list.
    Shuffle(lacks);
    for (std::size_t i = 0; i < lacks.size(); ++i) {
      eng::SceneObject& answer = lacks[i]->object();
      answer.setWorldPosition({answerColumnX(i, lacks.size()), answer.worldPosition().y, 0});
    }
  }

  if (eng::SceneObject* padStrip = strip()) {
    for (std::size_t i = 0; i < kPadCount && i < padStrip->childCount(); ++i) {
      eng::SceneObject& pad = padStrip->child(i);
      if (TileDesp* tile = pad.get<TileDesp>()) pads.push_back(tile);
      // An earlier run may have been left in the middle of a fade.
      tweens.kill(pad);
      if (auto* renderer = pad.get<eng::SpriteView>()) renderer->color = eng::Color::white();
    }
  }
  if (pads.size() != kPadCount)
    logError("\"pad\" needs " + std::to_string(kPadCount) + " children with a TileDesp, found " +
             std::to_string(pads.size()));
  fillPads(0);

  object().setActive(true);
  DoTutor();
}

void BonusLevel1::CheckInput() {
  if (success || !world()) return;
  const eng::PointerState& pointer = services().get<eng::Input>().pointer();
  if (pointer.pressed) {
    if (ifClickedUIButton()) return;
    if (TileDesp* tile = tileUnderPointer()) {
      // The pads are tiles too, so a press can hit the strip; that must not start a drag.
      if (isPad(*tile))
        touchDown = false;
      else if (!stripChanging_)
        pickUp(*tile);
    }
  }
  if (touchDown && currHitTile)
    if (auto point = boardPoint(*world(), pointer.position)) currHitTile->object().setWorldPosition(*point);
  if (pointer.released) release();
}

void BonusLevel1::pickUp(TileDesp& tile) {
  if (eng::SceneObject* cross = object().findChild("cross"))
    if (auto* controller = cross->get<ErrorCrossController>()) controller->Finish();
  StopTutor();
  vibrateSelection();
  currHitTile = &tile;
  if (eng::SpriteView* picture = pictureOf(tile)) picture->order = kHeldOrder;
  touchDown = true;
}

void BonusLevel1::release() {
  if (TileDesp* tile = currHitTile) {
    if (holdTileCanPlace(*tile)) {
      vibrateSelection();
      // Counted at the drop, not on arrival, so board() reports the group as done during the
      // flight and OnPlacedLack already finds the next group's index here. With 3 groups the third
      // correct drop makes it 3, which ends the level.
      currGroupId += 1;
      stripChanging_ = true;
      eng::Weak<BonusLevel1> self = weakAs<BonusLevel1>();
      eng::Weak<TileDesp> placed = tile->weakAs<TileDesp>();
      const eng::Vec3 gap = pads.size() > kGapPad ? pads[kGapPad]->object().worldPosition() : eng::Vec3{};
      services().get<eng::Tweens>().move(tile->object(), gap, kFlySeconds).onComplete([self, placed] {
        BonusLevel1* level = self.get();
        TileDesp* answer = placed.get();
        if (level && answer) level->OnPlacedLack(*answer);
      });
    } else {
      OnErrorMoveBack(*tile);
    }
    currHitTile = nullptr;
  }
  touchDown = false;
}

BoardView BonusLevel1::board() const {
  BoardView view = emptyBoard("gap-filling", BoardPlay::Drop);
  view.done = std::max(currGroupId, 0);
  view.total = static_cast<int>(Group.size());
  view.busy = view.busy || stripChanging_;
  if (pads.size() < static_cast<std::size_t>(kPadCount) || !pads.back()) return view;
  // The strip is still fading while any pad's picture is not fully there.
  for (const TileDesp* pad : pads) {
    const eng::SpriteView* picture = pad ? pictureOf(*pad) : nullptr;
    if (picture && picture->color.a <= 0.99f) view.busy = true;
    if (pad && moving(pad->object())) view.busy = true;
  }
  const TileDesp& gap = *pads.back();
  BoardPiece& target = view.pieces.emplace_back(boardPiece(gap, BoardPiece::Role::Target));
  target.touch = gap.object().worldPosition().xy();
  // The gap counts as shown whatever boardPiece made of its empty sprite, as it is where the
  // answer has to go.
  target.shown = true;
  // An answer whose picture has faded out is not there to be taken.
  for (const TileDesp* answer : lacks)
    if (answer) {
      BoardPiece& piece = view.pieces.emplace_back(boardPiece(*answer, BoardPiece::Role::Piece));
      const eng::SpriteView* picture = pictureOf(*answer);
      piece.shown = piece.shown && picture && picture->visible() && picture->color.a > 0.99f;
      piece.moving = moving(answer->object());
      view.busy = view.busy || piece.moving;
    }
  return view;
}

bool BonusLevel1::holdTileCanPlace(TileDesp& holdtile) {
  // After the identity come two tests of place: the tile's box must overlap the strip's, and the
  // tile must lie within kDropReach of the strip object's position. Neither looks at the gap pad
  // itself, so a right answer let go over another pad can count too.
  if (pads.size() <= kGapPad || holdtile.CorrectId != pads[kGapPad]->CorrectId) return false;
  eng::SceneObject* padStrip = strip();
  auto* stripBox = padStrip ? padStrip->get<eng::Shape>() : nullptr;
  const auto tileBox = boxOf(holdtile);
  if (!stripBox || !tileBox || !tileBox->intersects(stripBox->worldBounds())) return false;
  services().get<eng::Log>().info("inter section");
  return eng::distance(holdtile.object().worldPosition(), padStrip->worldPosition()) <= kDropReach;
}

void BonusLevel1::OnPlacedLack(TileDesp& holdeTile) {
  if (currGroupId >= static_cast<int>(Group.size())) {
    success = true;
    stripChanging_ = false;
    markTutorialDone(GameConstant::BonusLevel1Tutor);
    if (GameManager* gm = GameManager::Instance) gm->OnSuccess(true);
    return;
  }
  eng::Tweens& tweens = services().get<eng::Tweens>();
  fadePads(0, kFadeSeconds);
  // The used answer stays in lacks, untouchable and faded out, so the list size, and with it the
  // home column of the remaining answers, does not change.
  setTouchable(holdeTile, false);
  eng::Weak<BonusLevel1> self = weakAs<BonusLevel1>();
  // This fade starts together with the pads' and lasts as long, so its end is the moment to refill
  // the strip. An answer without a picture has no fade to wait for.
  if (eng::SpriteView* picture = pictureOf(holdeTile))
    eng::tweenColor(tweens, *picture, eng::Color::white().withAlpha(0), kFadeSeconds).onComplete([self] {
      if (BonusLevel1* level = self.get()) level->advanceStrip();
    });
  else
    advanceStrip();
}

void BonusLevel1::advanceStrip() {
  // currGroupId already names the new group. After a fade the pads are at alpha 0, so the change
  // of pictures is not seen.
  fillPads(currGroupId);
  fadePads(1, kFadeSeconds);
  eng::Tweens& tweens = services().get<eng::Tweens>();
  eng::Weak<BonusLevel1> self = weakAs<BonusLevel1>();
  // The strip is settled once the new group is fully shown.
  tweens.sequence(object()).appendInterval(kFadeSeconds).appendCallback([self] {
    if (BonusLevel1* level = self.get()) level->stripChanging_ = false;
  });
  // Bound to the level object like the sequence above, so that the kill in Init drops a pending
  // wait on a restart.
  tweens.sequence(object()).appendInterval(kTutorDelaySeconds).appendCallback([self] {
    if (BonusLevel1* level = self.get()) level->DoTutor();
  });
}

void BonusLevel1::OnErrorMoveBack(TileDesp& holdTile) {
  eng::SceneObject& tile = holdTile.object();
  if (eng::SceneObject* cross = object().findChild("cross")) {
    auto* controller = cross->get<ErrorCrossController>();
    if (!controller) controller = &cross->add<ErrorCrossController>();
    controller->Show(tile.worldPosition());
  }
  // Home is worked out from the list order, not remembered from the pick-up; a negative index
  // counts as column 0.
  const int column = std::max(0, indexOfTile(lacks, &holdTile));
  const eng::Vec3 home{answerColumnX(static_cast<std::size_t>(column), lacks.size()), kReturnHeight, 0};
  eng::Weak<BonusLevel1> self = weakAs<BonusLevel1>();
  services().get<eng::Tweens>().move(tile, home, kFlySeconds).onComplete([self] {
    if (BonusLevel1* level = self.get()) level->DoTutor();
  });
}

void BonusLevel1::HintLogic() {
  if (pads.size() <= kGapPad) return;
  const eng::Vec3 end = pads[kGapPad]->object().worldPosition();
  eng::Vec3 start;
  for (TileDesp* answer : lacks)
    if (answer->CorrectId == pads[0]->CorrectId) {
      start = answer->object().worldPosition();
      break;
    }
  FingerAni(start, end);
}

void BonusLevel1::FingerAni(eng::Vec3 startPos, eng::Vec3 endPos) {
  if (eng::Tweens* tweens = fingerTweens()) fingerMoveLoop(*tweens, *finger, startPos, endPos);
}

void BonusLevel1::DoTutor() {
  tutorByHint(GameConstant::BonusLevel1Tutor, [this] { HintLogic(); });
}

void BonusLevel1::OnHintVideoClose(bool result) {
  if (result) HintLogic();
}

void BonusLevel1::EditorInit() { shapeGroups(Group, kDefaultGroups, kSpritesPerGroup); }

// Gives the gap the group's identity like the other pads, but no picture. For group 1 they all get
// CorrectId 1, so holdTileCanPlace accepts the answer made for group 1. A group out of range
// leaves the pads as they were.
void BonusLevel1::fillPads(int group) {
  if (group < 0 || static_cast<std::size_t>(group) >= Group.size()) return;
  const auto& content = Group[static_cast<std::size_t>(group)].content;
  for (std::size_t i = 0; i < pads.size(); ++i) {
    const bool shown = i < kGapPad && i < content.size();
    pads[i]->SetData(shown ? content[i] : eng::Sprite{}, group, 0);
  }
}

void BonusLevel1::fadePads(float alpha, float seconds) {
  eng::Tweens& tweens = services().get<eng::Tweens>();
  for (TileDesp* pad : pads)
    if (eng::SpriteView* picture = pictureOf(*pad))
      eng::tweenColor(tweens, *picture, eng::Color::white().withAlpha(alpha), seconds);
}

bool BonusLevel1::isPad(const TileDesp& tile) const {
  for (const TileDesp* pad : pads)
    if (pad == &tile) return true;
  return false;
}

eng::SceneObject* BonusLevel1::strip() const { return object().findChild("pad"); }

// Null when there is no camera, no shape at the point, or a shape whose object has no TileDesp. It
// needs a world, which CheckInput has checked before calling.
TileDesp* BonusLevel1::tileUnderPointer() const {
  const auto point = boardPoint(*world(), services().get<eng::Input>().pointer().position);
  eng::Shape* shape = point ? shapeAt(*world(), *point) : nullptr;
  return shape ? shape->object().get<TileDesp>() : nullptr;
}

void BonusLevel1::logError(const std::string& text) const {
  services().get<eng::Log>().error("BonusLevel1 " + object().name() + ": " + text);
}

}  // namespace glyph
