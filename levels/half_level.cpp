/*
 * Runs a matching puzzle: a fixed row of upper halves stands above a shuffled row of lower halves,
 * and each lower half is dragged onto its partner. layOut builds both rows from the authored
 * groups; CheckInput carries a half from pickUp to drop, where canPlace chooses between join and
 * sendBack. Joining switches off the upper half's box, and that switch is what marks the pair as
 * complete for later drops, the hint and the board view. The joined lower halves are gathered in
 * completion, whose size decides success once the flight lands.
 */
#include "levels/half_level.h"

#include <algorithm>
#include <string>

#include "core/game_constant.h"
#include "core/game_manager.h"
#include "levels/board_pointer.h"
#include "levels/drop_rules.h"
#include "levels/finger_loops.h"
#include "levels/row_layout.h"
#include "levels/tile_parts.h"
#include "platform/base/log.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/scene/world.h"
#include "platform/shapes/shape.h"
#include "platform/tween/tweens.h"
#include "screens/error_cross_controller.h"

namespace glyph {
namespace {

constexpr std::string_view kTileName = "tile";
constexpr std::string_view kSlotName = "slot";
constexpr std::string_view kUpHalfName = "up half";
constexpr std::string_view kCrossName = "cross";
constexpr std::size_t kDefaultPairs = 3;

}  // namespace

HalfLevel::HalfLevel(const HalfLevel& other) : ComponentOf(other), Group(other.Group), Completions(other.Completions) {}

// The first group alone sets the number of pairs, and with it the width of both rows.
int HalfLevel::pairCount() const { return Group.empty() ? 0 : static_cast<int>(Group.front().content.size()); }

eng::Vec3 HalfLevel::slotPosition(int index, float height) const {
  return {centredColumnX(index, pairCount(), kColumnPitch), height, 0};
}

// --- start ---

void HalfLevel::Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* newFinger) {
  Level::Init(fields, linePref, newFinger);
  // A restart in the middle of a drag must not leave a hold on a tile that
  // is about to be destroyed.
  currHoldTile = nullptr;
  touchDown = false;
  if (!tilePref)
    if (eng::SceneObject* t = object().findChild(kTileName)) tilePref = t->get<TileDesp>();
  if (!slotPref) slotPref = object().findChild(kSlotName);

  // These three lists hold the copies of the last run, which must go before layOut adds new ones.
  // The entries of completion are lower halves as well, so that list is only cleared.
  for (TileDesp* t : upHalfs) t->object().destroy();
  for (eng::SceneObject* s : slots) s->destroy();
  for (TileDesp* t : downHalfs) t->object().destroy();
  upHalfs.clear();
  slots.clear();
  downHalfs.clear();
  completion.clear();

  layOut();
  object().setActive(true);
  DoTutor();
}

// Group 0 supplies the upper halves and any later group the lower ones. A missing slot template
// costs only the slots, but without the tile template or the upper row nothing is laid out.
void HalfLevel::layOut() {
  eng::Log& log = services().get<eng::Log>();
  eng::SceneObject* upRow = object().findChild(kUpHalfName);
  if (!tilePref || !upRow) {
    log.error("HalfLevel " + object().path() + ": needs the children \"tile\" and \"up half\"");
    return;
  }
  const int n = pairCount();
  for (std::size_t g = 0; g < Group.size(); ++g) {
    const auto& sprites = Group[g].content;
    for (std::size_t k = 0; k < sprites.size(); ++k) {
      const int row = static_cast<int>(k);
      if (g == 0) {
        TileDesp* up = copyTile(*tilePref, *upRow);
        upHalfs.push_back(up);
        // The index k is given to both halves of a pair, so partners can still be matched after
        // the lower row is shuffled.
        up->SetData(sprites[k], row, 0);
        up->object().setLocalPosition({centredColumnX(row, n, kColumnPitch), 0, 0});
        up->object().setActive(true);
      } else {
        TileDesp* down = copyTile(*tilePref, object());
        downHalfs.push_back(down);
        down->SetData(sprites[k], row, 0);
      }
    }
  }
  // Comes after SetData, so only the places change and not the pairing. From here on, a half's
  // position in downHalfs is its column, and sendBack relies on that.
  Shuffle(downHalfs);
  for (std::size_t i = 0; i < downHalfs.size(); ++i) {
    eng::SceneObject& o = downHalfs[i]->object();
    // Only x changes; the height stays the one the copy started with.
    o.setWorldPosition(slotPosition(static_cast<int>(i), o.worldPosition().y));
    o.setActive(true);
  }
  if (!slotPref) {
    log.warning("HalfLevel " + object().path() + ": no \"slot\" template; the halves lie bare");
    return;
  }
  for (int i = 0; i < n; ++i) {
    eng::SceneObject& slot = object().addChild(slotPref->instantiate());
    slots.push_back(&slot);
    slot.setActive(true);
    slot.setWorldPosition(slotPosition(i, slot.worldPosition().y));
  }
}

// --- input ---

void HalfLevel::CheckInput() {
  if (success) return;
  const eng::PointerState& pointer = services().get<eng::Input>().pointer();
  if (pointer.pressed) {
    if (ifClickedUIButton()) return;
    pickUp(pointer.position);
  }
  if (touchDown && currHoldTile)
    if (auto at = boardPoint(*world(), pointer.position)) currHoldTile->object().setWorldPosition(*at);
  // Runs after the move above, so the drop is judged at the pointer's last position. A release
  // without a held half does nothing.
  if (pointer.released && currHoldTile) drop();
}

void HalfLevel::pickUp(eng::Vec2 pointer) {
  const auto at = boardPoint(*world(), pointer);
  if (!at) return;
  eng::Shape* shape = shapeAt(*world(), *at);
  if (!shape) return;
  eng::SceneObject& hit = shape->object();
  // Upper halves are copies of the same template and carry a TileDesp too, so they are told apart
  // by their parent's name.
  if (hit.parent() && hit.parent()->name() == kUpHalfName) return;
  TileDesp* tile = hit.get<TileDesp>();
  // Membership in downHalfs is the final test; it keeps out any other object with a TileDesp.
  if (!tile || indexOfTile(downHalfs, tile) < 0) return;
  // The pick-up below stops every tween; a cross still showing would freeze
  // on the board, so its showing ends first.
  if (eng::SceneObject* cross = object().findChild(kCrossName)) services().get<eng::Tweens>().complete(*cross, true);
  StopTutor();
  vibrateSelection();
  currHoldTile = tile;
  touchDown = true;
}

// The hold is cleared before the outcome is worked out, so the drag is over whichever way the half
// then flies.
void HalfLevel::drop() {
  TileDesp& held = *currHoldTile;
  touchDown = false;
  currHoldTile = nullptr;
  TileDesp* endTile = nullptr;
  if (canPlace(held, endTile) && endTile)
    join(held, *endTile);
  else
    sendBack(held);
}

// The first open upper half in row order that overlaps decides alone. A half lying across columns
// 0 and 1 that belongs to 1 is a wrong drop while column 0 is open, and a right one once column 0
// is complete. endTile is set even when the answer is false.
bool HalfLevel::canPlace(const TileDesp& holdtile, TileDesp*& endTile) const {
  endTile = nullptr;
  const auto held = boxOf(holdtile);
  if (!held) return false;
  // A completed picture's box is switched off: it takes no more drops and
  // stands in the way of none.
  std::vector<eng::Bounds> boxes;
  // Runs parallel to boxes, so the index found among the boxes also names the tile; skipped halves
  // are missing from both.
  std::vector<TileDesp*> owners;
  for (TileDesp* up : upHalfs) {
    if (!touchable(*up)) continue;
    if (auto box = boxOf(*up)) {
      boxes.push_back(*box);
      owners.push_back(up);
    }
  }
  const auto first = firstOverlapping(*held, boxes);
  if (!first) return false;
  endTile = owners[*first];
  return belongTogether(*endTile, holdtile);
}

void HalfLevel::join(TileDesp& held, TileDesp& upper) {
  vibrateSelection();
  setTouchable(upper, false);
  setTouchable(held, false);
  // Counted at the drop, although success is only checked when the flight lands.
  completion.push_back(&held);
  held.Release();
  // upHalfs is never shuffled, so this is the authored pair number and selects the matching
  // complete picture.
  const int index = indexOfTile(upHalfs, &upper);
  if (index >= 0 && index < static_cast<int>(Completions.size())) {
    if (eng::SpriteView* picture = pictureOf(upper)) picture->sprite = Completions[static_cast<std::size_t>(index)];
  } else {
    services().get<eng::Log>().warning("HalfLevel " + object().path() + ": no complete picture for pair " +
                                       std::to_string(index));
  }
  upper.object().setLocalScale({kCompleteScale, kCompleteScale, kCompleteScale});

  const eng::Vec3 target = upper.object().worldPosition();
  eng::Weak<HalfLevel> self = weakAs<HalfLevel>();
  // The weak handle lets the flight outlive the level without touching it.
  services().get<eng::Tweens>().move(held.object(), target, kJoinSeconds).onComplete([self] {
    if (HalfLevel* level = self.get()) {
      level->checkSuccess();
      level->DoTutor();
    }
  });
}

// The home column is the half's index in the shuffled row, the same one layOut placed it by.
void HalfLevel::sendBack(TileDesp& held) {
  if (eng::SceneObject* cross = object().findChild(kCrossName))
    if (auto* controller = cross->get<ErrorCrossController>()) controller->Show(held.object().worldPosition());
  const int slotCount = slots.empty() ? pairCount() : static_cast<int>(slots.size());
  // The half's own height changed during the drag, so the template supplies the row's height.
  const float height = tilePref ? tilePref->object().worldPosition().y : held.object().worldPosition().y;
  const eng::Vec3 home{centredColumnX(indexOfTile(downHalfs, &held), slotCount, kColumnPitch), height, 0};
  eng::Weak<HalfLevel> self = weakAs<HalfLevel>();
  services().get<eng::Tweens>().move(held.object(), home, kReturnSeconds).onComplete([self] {
    if (HalfLevel* level = self.get()) level->DoTutor();
  });
}

// --- outcome ---

BoardView HalfLevel::board() const {
  BoardView view = emptyBoard("half", BoardPlay::Drop);
  // A completed picture's box is switched off: it waits for no half.
  for (const TileDesp* up : upHalfs)
    if (up) {
      BoardPiece& target = view.pieces.emplace_back(boardPiece(*up, BoardPiece::Role::Target));
      // done follows the box, so a pair reads as complete from the drop on, even while the lower
      // half is still flying.
      target.done = !target.touchable;
    }
  for (const TileDesp* down : downHalfs)
    if (down) {
      BoardPiece& piece = view.pieces.emplace_back(boardPiece(*down, BoardPiece::Role::Piece));
      piece.moving = moving(down->object());
      view.busy = view.busy || piece.moving;
    }
  view.done = static_cast<int>(completion.size());
  view.total = static_cast<int>(upHalfs.size());
  return view;
}

// With three pairs, the first two landings return here. The success flag keeps a later landing
// from reporting the level a second time.
void HalfLevel::checkSuccess() {
  if (success || static_cast<int>(completion.size()) < pairCount()) return;
  success = true;
  if (GameManager* gm = GameManager::Instance) gm->OnSuccess(true);
  markTutorialDone(GameConstant::HalfLevelTutor);
}

// --- tutorial and hint ---

void HalfLevel::DoTutor() {
  tutorByHint(GameConstant::HalfLevelTutor, [this] { HintLogic(); });
}

void HalfLevel::OnHintVideoClose(bool result) {
  if (result) HintLogic();
}

// Demonstrates the first open pair in row order, starting from wherever its lower half now lies.
void HalfLevel::HintLogic() {
  auto open = std::find_if(upHalfs.begin(), upHalfs.end(), [](const TileDesp* up) { return touchable(*up); });
  if (open == upHalfs.end()) return;
  const TileDesp& upper = **open;
  const TileDesp* lower = nullptr;
  for (const TileDesp* down : downHalfs)
    if (belongTogether(*down, upper) && indexOfTile(completion, down) < 0) {
      lower = down;
      break;
    }
  // With no matching half left, the finger starts from the first lower half instead; with no lower
  // halves at all there is no hint.
  if (!lower && !downHalfs.empty()) lower = downHalfs.front();
  if (!lower) return;
  FingerAni(lower->object().worldPosition(), upper.object().worldPosition());
}

void HalfLevel::FingerAni(eng::Vec3 startPos, eng::Vec3 endPos) {
  if (eng::Tweens* tweens = fingerTweens()) fingerMoveLoop(*tweens, *finger, startPos, endPos);
}

// --- authoring ---

void HalfLevel::EditorInit() {
  // Two groups of three: three upper halves, three lower halves and one complete picture per pair.
  shapeGroups(Group, 2, kDefaultPairs);
  // Replaced only when the count is wrong, so a list that already has three entries keeps its
  // pictures.
  if (Completions.size() != kDefaultPairs) Completions = std::vector<eng::Sprite>(kDefaultPairs);
}

}  // namespace glyph
