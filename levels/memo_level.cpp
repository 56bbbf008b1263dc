/*
 * Runs a memory game on the cards of a playfield that Init looks up by name, shuffles and deals
 * pictures to. CheckInput turns the first tapped card up and remembers it in lastSelectTile; a tap
 * on a different card sends both through revealPair, which shows them for a while and then calls
 * removePair or coverPair. Until that callback empties currSelectResults, further taps are
 * ignored. Whether a card is open is read from the draw order of its picture, and whether it is
 * still in play from its object's active flag, so neither is stored twice.
 */
#include "levels/memo_level.h"

#include <algorithm>
#include <string>

#include "core/field_controller.h"
#include "core/game_constant.h"
#include "core/game_manager.h"
#include "levels/board_pointer.h"
#include "levels/finger_loops.h"
#include "levels/tile_parts.h"
#include "platform/base/log.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/scene/world.h"
#include "platform/shapes/shape.h"
#include "platform/tween/tweens.h"

namespace glyph {

// Just the authored pictures and field name are copied. The copy has no cards until its own Init
// collects them.
MemoLevel::MemoLevel(const MemoLevel& other) : ComponentOf(other), array(other.array), fieldName(other.fieldName) {}

bool MemoLevel::inPlay(const TileDesp& card) { return card.object().activeFlag(); }

BoardView MemoLevel::board() const {
  BoardView view = emptyBoard("memory", BoardPlay::Flip);
  // While a pair is on show the board takes no card.
  view.busy = view.busy || pairWait_.isActive();
  for (const TileDesp* card : allTiles) {
    if (!card) continue;
    BoardPiece& piece = view.pieces.emplace_back(boardPiece(*card, BoardPiece::Role::Card));
    const eng::SpriteView* picture = pictureOf(*card);
    piece.faceUp = picture && picture->order == kUncoveredOrder;
    // A face-down card does not give away its match to whoever reads the board.
    if (!piece.faceUp) piece.match.reset();
    piece.done = !inPlay(*card);
    piece.moving = moving(card->object());
    view.busy = view.busy || piece.moving;
    if (piece.done) ++view.done;
  }
  view.total = static_cast<int>(view.pieces.size());
  return view;
}

// --- start ---

void MemoLevel::Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* newFinger) {
  hintClick = false;
  // The base is set up before this level's own state, and the steps below rely on services and the
  // playfield. If the playfield is missing, the level object is still activated but allTiles stays
  // empty, so taps find no card.
  Level::Init(fields, linePref, newFinger);
  lastSelectTile = nullptr;
  allTiles.clear();
  // The cards are the field's own and outlive a restart: the wait of a pair
  // still on show would cover or remove two cards of the new deal.
  pairWait_.kill();
  currSelectResults.clear();

  eng::Log& log = services().get<eng::Log>();
  eng::SceneObject* field = fields ? fields->findChild(fieldName) : nullptr;
  currField = field ? field->get<FieldController>() : nullptr;
  if (!currField) {
    log.error("MemoLevel " + object().path() + ": no playfield \"" + fieldName + "\" among the fields");
    object().setActive(true);
    return;
  }
  for (const TilesContainer& column : currField->AllTiles)
    for (TileDesp* card : column.tiles) {
      if (!card) continue;
      allTiles.push_back(card);
      // A restart reuses these cards, so everything a previous round may have changed is put back:
      // covered, active and touchable.
      uncover(*card, false);
      card->object().setActive(true);
      setTouchable(*card, true);
      if (card->object().childCount() > 0) card->object().child(0).setActive(true);
    }

  // Shuffling the list before dealing is what makes the deal random, because the pictures below
  // are handed out in a fixed cycle.
  Shuffle(allTiles);
  if (array.size() < static_cast<std::size_t>(kPictureCount))
    log.error("MemoLevel " + object().path() + ": needs " + std::to_string(kPictureCount) + " pictures, has " +
              std::to_string(array.size()));
  for (std::size_t i = 0; i < allTiles.size(); ++i) {
    // With three pictures the ids run 0, 1, 2, 0, 1, 2, so six cards make three pairs. Eight cards
    // would give ids 0 and 1 three cards each, leaving one of each without a partner.
    const int id = static_cast<int>(i % kPictureCount);
    const std::size_t picture = static_cast<std::size_t>(id);
    // A missing picture becomes an empty sprite but keeps its id, so its cards can still be
    // matched.
    allTiles[i]->SetData(picture < array.size() ? array[picture] : eng::Sprite{}, id, 0);
  }
  if (allTiles.size() % (2 * kPictureCount) != 0)
    log.warning("MemoLevel " + object().path() + ": " + std::to_string(allTiles.size()) +
                " cards are not a multiple of 6; a card will be left over");

  field->setActive(true);
  object().setActive(true);
  DoTutor();
}

// --- input ---

void MemoLevel::CheckInput() {
  if (success) return;
  const eng::PointerState& pointer = services().get<eng::Input>().pointer();
  if (!pointer.pressed) return;
  // Two entries mean a pair is on show. The list is emptied only when its wait ends, which keeps a
  // third card from being opened meanwhile.
  if (ifClickedUIButton() || currSelectResults.size() >= 2) return;
  const auto at = boardPoint(*world(), pointer.position);
  if (!at) return;
  eng::Shape* shape = shapeAt(*world(), *at);
  TileDesp* curr = shape ? shape->object().get<TileDesp>() : nullptr;
  // Accepts only cards dealt by this level; other shapes under the pointer are ignored.
  if (!curr || indexOfTile(allTiles, curr) < 0) return;

  StopTutor();
  // Tapping the open card again adds no second entry, and neither branch below then acts on it.
  if (indexOfTile(currSelectResults, curr) < 0) currSelectResults.push_back(curr);
  if (lastSelectTile && lastSelectTile != curr) {
    vibrateSelection();
    if (belongTogether(*curr, *lastSelectTile))
      OnGuessRight(*curr, *lastSelectTile);
    else
      OnGuessError(*curr, *lastSelectTile);
    // Cleared at once rather than after the wait, so the tutorial step in the callback sees no
    // open card and looks for a fresh one.
    lastSelectTile = nullptr;
    return;
  }
  if (!lastSelectTile) {
    uncover(*curr, true);
    lastSelectTile = curr;
    DoTutor();
  }
}

void MemoLevel::uncover(TileDesp& card, bool open) {
  if (eng::SpriteView* picture = pictureOf(card)) picture->order = open ? kUncoveredOrder : kCoveredOrder;
}

// --- pairs ---

void MemoLevel::OnGuessRight(TileDesp& curr, TileDesp& last) { revealPair(curr, last, &MemoLevel::removePair); }

void MemoLevel::OnGuessError(TileDesp& curr, TileDesp& last) { revealPair(curr, last, &MemoLevel::coverPair); }

void MemoLevel::revealPair(TileDesp& curr, TileDesp& last, void (MemoLevel::*then)(TileDesp&, TileDesp&)) {
  // Neither card can be touched during the wait. coverPair restores this for a wrong pair; a
  // matched pair stays so until the next Init.
  setTouchable(curr, false);
  setTouchable(last, false);
  uncover(curr, true);
  uncover(last, true);
  // The callback runs later, when the level or a card may already be destroyed. Weak references
  // let it do nothing in that case.
  eng::Weak<MemoLevel> self = weakAs<MemoLevel>();
  eng::Weak<TileDesp> a = curr.weakAs<TileDesp>();
  eng::Weak<TileDesp> b = last.weakAs<TileDesp>();
  pairWait_ = services().get<eng::Tweens>().sequence(object());
  pairWait_.appendInterval(kRevealSeconds).appendCallback([self, a, b, then] {
    MemoLevel* level = self.get();
    if (level && a && b) (level->*then)(*a, *b);
  });
}

void MemoLevel::removePair(TileDesp& curr, TileDesp& last) {
  curr.object().setActive(false);
  last.object().setActive(false);
  // A match uses up the requested hint, whereas coverPair leaves hintClick set, so the finger
  // keeps helping after a wrong guess.
  hintClick = false;
  DoTutor();
  currSelectResults.clear();
  // Removed cards remain in allTiles and are merely inactive, so the level is won when no card is
  // active. Both cards must therefore be deactivated before this test.
  if (std::any_of(allTiles.begin(), allTiles.end(), [](const TileDesp* t) { return inPlay(*t); })) return;
  StopTutor();
  markTutorialDone(GameConstant::MemoLevelTutor);
  if (GameManager* gm = GameManager::Instance) gm->OnSuccess(true);
  // From here on CheckInput returns at once.
  success = true;
}

void MemoLevel::coverPair(TileDesp& curr, TileDesp& last) {
  setTouchable(curr, true);
  setTouchable(last, true);
  uncover(curr, false);
  uncover(last, false);
  DoTutor();
  currSelectResults.clear();
}

// --- tutorial and hint ---

void MemoLevel::DoTutor() {
  // The finger is not hidden here: the start of the level and every tap
  // already hide it.
  if (tutorialDue(GameConstant::MemoLevelTutor) || hintClick) HintLogic();
}

void MemoLevel::OnHintVideoClose(bool result) {
  if (!result) return;
  hintClick = true;
  HintLogic();
}

void MemoLevel::HintLogic() {
  eng::Vec3 point{};
  if (lastSelectTile) {
    // With more than one pair of a picture, a partner already found has left
    // play; the finger points at one still there.
    auto partner = std::find_if(allTiles.begin(), allTiles.end(), [this](const TileDesp* t) {
      return t != lastSelectTile && belongTogether(*t, *lastSelectTile) && inPlay(*t);
    });
    if (partner != allTiles.end()) point = (*partner)->object().worldPosition();
  } else {
    // With no card open, any card in play will do as a start, and searching from the back picks
    // the last one in shuffled order.
    auto last = std::find_if(allTiles.rbegin(), allTiles.rend(), [](const TileDesp* t) { return inPlay(*t); });
    if (last != allTiles.rend()) point = (*last)->object().worldPosition();
  }
  FingerAni(point);
}

void MemoLevel::FingerAni(eng::Vec3 clickP) {
  // Without tweens from fingerTweens no animation starts, and finger is not dereferenced.
  if (eng::Tweens* tweens = fingerTweens()) fingerTapLoop(*tweens, *finger, clickP);
}

// --- authoring ---

void MemoLevel::EditorInitArray() {
  // Resizes by replacement: a list of any other length loses its sprites, while one of the right
  // length is left alone.
  if (array.size() != static_cast<std::size_t>(kPictureCount)) array = std::vector<eng::Sprite>(kPictureCount);
}

}  // namespace glyph
