/*
 * Runs a sorting puzzle in which one picture at a time waits to be dragged to one of two areas.
 * Init copies the template for each authored picture, shuffles the offer order, places one example
 * per area and offers the first hidden picture. CheckInput then drives each frame through pickUp,
 * the drag and release, which ends in sort or sendBack. A picture's active flag doubles as the
 * record that it has been offered, so offerNext and checkSuccess both read it. The two fill
 * counters choose the slot for the next sorted picture, and a hint points at that same slot.
 */
#include "levels/bonus_level2.h"

#include <string>
#include <utility>

#include "core/game_constant.h"
#include "core/game_manager.h"
#include "core/tile_desp.h"
#include "levels/board_pointer.h"
#include "levels/finger_loops.h"
#include "levels/row_layout.h"
#include "levels/tile_parts.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/shapes/shape.h"
#include "platform/tween/tweens.h"
#include "screens/error_cross_controller.h"

namespace glyph {
namespace {

constexpr std::size_t kDefaultGroups = 2;
// One example and three pictures to sort.
constexpr std::size_t kSpritesPerGroup = 4;

}  // namespace

float BonusLevel2::slotOffsetX(std::size_t k, std::size_t count) {
  return centredColumnX(static_cast<int>(k), static_cast<int>(count), kSlotPitch);
}

// Both areas take their slot count from entry 0, so the second row is spaced as if entry 1 held as
// many pictures.
eng::Vec3 BonusLevel2::slotPosition(const eng::SceneObject& area, int k) const {
  const std::size_t count = Group.empty() ? 0 : Group[0].content.size();
  return area.worldPosition() + eng::Vec3{slotOffsetX(static_cast<std::size_t>(k), count), 0, 0};
}

void BonusLevel2::Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* newFinger) {
  Level::Init(fields, linePref, newFinger);
  if (!world()) return;
  resolveSceneObjects();

  // A restart builds fresh copies, so those of the last run go first; allTiles holds both
  // categories, and the other two lists only point at the same tiles.
  for (TileDesp* tile : allTiles)
    if (tile) tile->object().destroy();
  are1Tiles.clear();
  are2Tiles.clear();
  allTiles.clear();
  are1FillNum = 0;
  are2FillNum = 0;
  currHoldTile = nullptr;
  currWaitTile = nullptr;
  touchDown = false;
  sortedFlights_.clear();

  if (!tilePref || !are1 || !are2 || !waitZone) {
    logError("needs the children \"tile\" (with a TileDesp), \"are1\", \"are2\" and \"wait zone\"");
    return;
  }
  for (std::size_t g = 0; g < Group.size(); ++g) {
    const auto& content = Group[g].content;
    for (std::size_t i = 0; i < content.size(); ++i) {
      TileDesp* tile = copyTile(*tilePref, object());
      tile->object().setName("picture " + std::to_string(g) + "-" + std::to_string(i));
      // Hidden means not yet offered: getTileToShow picks from the tiles whose flag is still off.
      tile->object().setActive(false);  // not offered yet
      // The group index is the category that later decides the area: 0 for are1, anything else for
      // are2.
      tile->SetData(content[i], static_cast<int>(g), 0);
      setTouchable(*tile, true);
      (g == 0 ? are1Tiles : are2Tiles).push_back(tile);
      allTiles.push_back(tile);
    }
  }
  // Only the offer order is shuffled. are1Tiles and are2Tiles keep the authored order, so their
  // front is still the example below.
  Shuffle(allTiles);

  // The examples stand in slot 0 and are never dragged.
  for (auto [tiles, area] : {std::pair{&are1Tiles, are1}, std::pair{&are2Tiles, are2}}) {
    if (tiles->empty()) continue;
    TileDesp& example = *tiles->front();
    example.object().setWorldPosition(slotPosition(*area, 0));
    // Being active also takes the example out of the offer, which is why this comes before the
    // first offerNext.
    example.object().setActive(true);
    setTouchable(example, false);
  }
  offerNext();

  object().setActive(true);
  DoTutor();
}

// Looks up only what is still null, so a restart reuses the objects found earlier.
void BonusLevel2::resolveSceneObjects() {
  if (!tilePref)
    if (eng::SceneObject* t = object().findChild("tile")) tilePref = t->get<TileDesp>();
  if (!are1) are1 = object().findChild("are1");
  if (!are2) are2 = object().findChild("are2");
  if (!waitZone) waitZone = object().findChild("wait zone");
  // An area must never be picked up as a picture.
  for (eng::SceneObject* area : {are1, are2})
    if (area)
      if (TileDesp* stray = area->get<TileDesp>()) stray->destroy();
}

// Press, drag and release are handled in that order within one call, so a press and release in the
// same frame still make a complete drop. While the pointer has no board point, the held picture
// stays where it was.
void BonusLevel2::CheckInput() {
  if (success || !world()) return;
  const eng::PointerState& pointer = services().get<eng::Input>().pointer();
  if (pointer.pressed) {
    if (ifClickedUIButton()) return;
    TileDesp* tile = tileUnderPointer();
    if (tile && &tile->object() != are1 && &tile->object() != are2) pickUp(*tile);
  }
  if (touchDown && currHoldTile)
    if (auto point = boardPoint(*world(), pointer.position)) currHoldTile->object().setWorldPosition(*point);
  if (pointer.released) release();
}

// StopTutor kills every running tween, so whatever must reach its end state is finished before it:
// the sorted flights and the cross. The same kill frees a picture caught on its way back to the
// waiting zone, so no tween fights the drag.
void BonusLevel2::pickUp(TileDesp& tile) {
  landSortedPictures();
  if (eng::SceneObject* cross = object().findChild("cross"))
    if (auto* controller = cross->get<ErrorCrossController>()) controller->Finish();
  StopTutor();
  vibrateSelection();
  currHoldTile = &tile;
  touchDown = true;
}

// Flights that ended by themselves also stay in the list until this call or the next Init clears
// it.
void BonusLevel2::landSortedPictures() {
  for (eng::Tween& flight : sortedFlights_) flight.complete();
  sortedFlights_.clear();
}

void BonusLevel2::release() {
  if (TileDesp* tile = currHoldTile) {
    if (canPlace(*tile))
      sort(*tile);
    else
      sendBack(*tile);
    currHoldTile = nullptr;
  }
  touchDown = false;
}

// Reached only after canPlace has said yes, so the picture's area is known to exist here.
void BonusLevel2::sort(TileDesp& tile) {
  vibrateSelection();
  int& filled = belongsToSecondArea(tile.CorrectId) ? are2FillNum : are1FillNum;
  // Slot 0 belongs to the example, so the count is raised first and then used as the slot: the
  // first sorted picture goes to slot 1, the third to slot 3.
  filled += 1;
  sortedFlights_.push_back(
      services().get<eng::Tweens>().move(tile.object(), slotPosition(*areaOf(tile), filled), kSortSeconds));
  setTouchable(tile, false);
  // Must run before offerNext. That call activates the next picture, and with one picture left the
  // check would then find nothing hidden and end the level too early.
  if (checkSuccess()) {
    success = true;
    markTutorialDone(GameConstant::BonusLevel2Tutor);
    if (GameManager* gm = GameManager::Instance) gm->OnSuccess(true);
    return;
  }
  offerNext();
  DoTutor();
}

// currWaitTile stays as it is, so the same picture is offered again until it is sorted.
void BonusLevel2::sendBack(TileDesp& tile) {
  if (eng::SceneObject* cross = object().findChild("cross")) {
    auto* controller = cross->get<ErrorCrossController>();
    if (!controller) controller = &cross->add<ErrorCrossController>();
    controller->Show(tile.object().worldPosition());
  }
  if (!waitZone) return;
  eng::Weak<BonusLevel2> self = weakAs<BonusLevel2>();
  // The tutorial resumes on arrival because its finger starts at the waiting zone. The weak handle
  // covers a level destroyed during the flight.
  services().get<eng::Tweens>().move(tile.object(), waitZone->worldPosition(), kReturnSeconds).onComplete([self] {
    if (BonusLevel2* level = self.get()) level->DoTutor();
  });
}

void BonusLevel2::offerNext() {
  currWaitTile = getTileToShow();
  if (!currWaitTile || !waitZone) return;
  currWaitTile->object().setWorldPosition(waitZone->worldPosition());
  currWaitTile->object().setActive(true);
}

// Only the area of the picture's own category is tested, so a picture overlapping both boxes still
// counts as right. A missing area or box gives false, and the picture goes back.
bool BonusLevel2::canPlace(TileDesp& holdTile) {
  eng::SceneObject* area = areaOf(holdTile);
  auto* areaBox = area ? area->get<eng::Shape>() : nullptr;
  const auto tileBox = boxOf(holdTile);
  return areaBox && tileBox && areaBox->worldBounds().intersects(*tileBox);
}

BoardView BonusLevel2::board() const {
  BoardView view = emptyBoard("two-area", BoardPlay::Drop);
  // Each area takes the pictures of its category anywhere on its box.
  const std::pair<const eng::SceneObject*, int> areas[] = {{are1, 0}, {are2, 1}};
  for (const auto& [area, category] : areas) {
    if (!area) continue;
    BoardPiece& target = view.pieces.emplace_back();
    target.role = BoardPiece::Role::Target;
    target.match = category;
    const eng::Vec2 at = area->worldPosition().xy();
    const auto* zone = area->get<eng::Shape>();
    target.box = zone ? zone->worldBounds() : eng::Bounds{at, at};
    target.touch = zone ? target.box.center() : at;
    target.shown = area->activeInTree();
  }
  // Only the picture offered now can be taken.
  if (const TileDesp* waiting = currWaitTile; waiting && waiting->object().activeInTree() && touchable(*waiting)) {
    BoardPiece& piece = view.pieces.emplace_back(boardPiece(*waiting, BoardPiece::Role::Piece));
    piece.match = belongsToSecondArea(waiting->CorrectId) ? 1 : 0;
    piece.moving = moving(waiting->object());
  }
  for (const TileDesp* tile : allTiles)
    if (tile && moving(tile->object())) view.busy = true;
  constexpr std::size_t kExamples = 2;
  view.done = are1FillNum + are2FillNum;
  // One example per area is left out: eight pictures give a total of 6. The size test comes first
  // because the subtraction is unsigned and would wrap around for fewer than two.
  view.total = allTiles.size() > kExamples ? static_cast<int>(allTiles.size() - kExamples) : 0;
  return view;
}

// The picture on offer is active too, so true means that none is hidden, not that all are sorted;
// an empty list also gives true.
bool BonusLevel2::checkSuccess() const {
  for (const TileDesp* tile : allTiles)
    if (!tile->object().activeFlag()) return false;
  return true;
}

TileDesp* BonusLevel2::getTileToShow() {
  for (TileDesp* tile : allTiles)
    if (!tile->object().activeFlag()) return tile;
  services().get<eng::Log>().warning("there is no tile to show");
  return nullptr;
}

void BonusLevel2::HintLogic() {
  if (!currWaitTile || !waitZone) return;
  eng::SceneObject* area = areaOf(*currWaitTile);
  if (!area) return;
  // The slot sort would fill next: with two pictures already sorted into the area, the finger goes
  // to slot 3.
  const int nextSlot = (belongsToSecondArea(currWaitTile->CorrectId) ? are2FillNum : are1FillNum) + 1;
  FingerAni(waitZone->worldPosition(), slotPosition(*area, nextSlot));
}

void BonusLevel2::FingerAni(eng::Vec3 startPos, eng::Vec3 endPos) {
  if (eng::Tweens* tweens = fingerTweens()) fingerMoveLoop(*tweens, *finger, startPos, endPos);
}

void BonusLevel2::DoTutor() {
  tutorByHint(GameConstant::BonusLevel2Tutor, [this] { HintLogic(); });
}

void BonusLevel2::OnHintVideoClose(bool result) {
  if (result) HintLogic();
}

void BonusLevel2::EditorInit() { shapeGroups(Group, kDefaultGroups, kSpritesPerGroup); }

eng::SceneObject* BonusLevel2::areaOf(const TileDesp& tile) const {
  return belongsToSecondArea(tile.CorrectId) ? are2 : are1;
}

// Uses the world unchecked; CheckInput has already returned if there is none. A shape whose object
// has no TileDesp gives null.
TileDesp* BonusLevel2::tileUnderPointer() const {
  const auto point = boardPoint(*world(), services().get<eng::Input>().pointer().position);
  eng::Shape* shape = point ? shapeAt(*world(), *point) : nullptr;
  return shape ? shape->object().get<TileDesp>() : nullptr;
}

void BonusLevel2::logError(const std::string& text) const {
  services().get<eng::Log>().error("BonusLevel2 " + object().name() + ": " + text);
}

}  // namespace glyph
