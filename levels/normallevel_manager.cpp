/*
 * Turns the pointer into groups of joined tiles and judges the board once the groups are complete.
 * Init finds the field object named after the shape, deals the pictures and shuffles them;
 * CheckInput then hands each frame's press, drag and release to onPress, onDrag and onRelease.
 * These change linkedPairs through the link_board rules, and link and breakLink keep highlights
 * and pooled lines in step with it, so group changes have to go through those two. Judging and
 * restarting the demonstration both wait for the release. The tiles come from the field and are
 * held here as plain pointers, which Init clears before a new deal.
 */
#include "levels/normallevel_manager.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/game_constant.h"
#include "core/game_manager.h"
#include "core/game_rng.h"
#include "levels/board_pointer.h"
#include "levels/tile_parts.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/scene/world.h"
#include "platform/shapes/shape.h"
#include "platform/tween/tweens.h"

namespace glyph {
namespace {

// The finger loop: a pause, the move, the line showing while the finger is
// halfway, and a rest at the end before it starts over.
constexpr float kFingerLead = 0.2f;
constexpr float kFingerMove = 1.0f;
// Counted from the start of the sequence, not of the move: 0.2 of lead plus half of the 1.0 move
// gives 0.7, so a change to either has to be carried over here.
constexpr float kFingerLineAt = 0.7f;
constexpr float kFingerRest = 0.4f;

// A group takes one tile from each column, so columns is also the size of a complete group and
// tilesPerColumn the number of groups. {3, 4} means twelve tiles in four groups of three.
struct FieldShape {
  int columns;
  int tilesPerColumn;
};

// The six pair-linking shapes, by SetType value.
constexpr std::array<FieldShape, 6> kShapes{{{2, 3}, {3, 3}, {2, 4}, {3, 4}, {2, 5}, {3, 5}}};

// The enum's value is the index into kShapes, so the two orders must agree: value 3 gives {3, 4}.
// The range is checked before the cast to size_t, and a value outside 0 to 5 gives null.
const FieldShape* shapeOf(SetType t) {
  const int v = static_cast<int>(t);
  return v >= 0 && v < static_cast<int>(kShapes.size()) ? &kShapes[static_cast<std::size_t>(v)] : nullptr;
}

// A type without a name yields its number, so the field lookup and the error messages still have a
// text to show.
std::string typeText(SetType t) {
  const std::string_view name = setTypeName(t);
  return name.empty() ? std::to_string(static_cast<int>(t)) : std::string(name);
}

eng::Vec3 flat(eng::Vec3 p) { return {p.x, p.y, 0}; }

// Link lines hold no pointer to their tiles. They are drawn to this position and later looked up
// by it, so a tile must not move while it is linked.
eng::Vec3 placeOf(const TileDesp& tile) { return tile.object().worldPosition(); }

template <class F>
void forEachTile(FieldController* field, F&& f) {
  if (!field) return;
  for (TilesContainer& column : field->AllTiles)
    for (TileDesp* tile : column.tiles)
      if (tile) f(*tile);
}

}  // namespace

// Whatever is not listed starts from its default, so the copy shares no groups, lines or tile
// pointers with the original and its Init makes a drag line of its own.
NormallevelManager::NormallevelManager(const NormallevelManager& other)
    : ComponentOf(other), FieldType(other.FieldType), normalPairs(other.normalPairs) {}

// --- set-up ---

void NormallevelManager::Init(eng::SceneObject* fields, eng::LineStrip* newLinePref, eng::SceneObject* newFinger) {
  Level::Init(fields, newLinePref, newFinger);
  linePref = newLinePref;
  // The drag line is made once and kept over restarts; the weak handle reads as null if the line
  // was destroyed, and then a new one is made.
  if (!currLine)
    if (eng::LineStrip* band = newLine(nullptr, "drag line")) currLine = band->weakAs<eng::LineStrip>();
  if (eng::LineStrip* band = currLine.get()) band->setPointCount(2);

  const std::string fieldName = typeText(FieldType);
  eng::SceneObject* fieldObject = fields ? fields->findChild(fieldName) : nullptr;
  if (fieldObject) fieldObject->setActive(true);
  FieldController* field = fieldObject ? fieldObject->get<FieldController>() : nullptr;
  currField = field ? field->weakAs<FieldController>() : eng::Weak<FieldController>{};
  if (!field)
    if (eng::Log* l = log())
      l->error("NormallevelManager " + object().name() + ": no field \"" + fieldName + "\" with a FieldController");

  // Has to stand between setting currField and dealing. It clears the field found just above, and
  // after the deal it would take the new pictures away.
  releaseGame();
  forEachTile(field, [](TileDesp& tile) { tile.OnUnselect(); });
  // The board starts with nothing selected: a tile selected before a restart
  // shows no highlight now, and a tap must not link to it.
  lastTappedTile = nullptr;
  currSelectTile = nullptr;
  touchDown = false;
  if (field) {
    // Both loops stop at the shorter side, so surplus pictures or surplus tiles are passed over.
    // Row and column are written before the shuffle and travel with the tile, which is how tiles
    // dealt from one row still belong together once they stand at different heights.
    for (std::size_t c = 0; c < normalPairs.AllSprites.size() && c < field->AllTiles.size(); ++c) {
      const auto& pictures = normalPairs.AllSprites[c].sprites;
      auto& column = field->AllTiles[c].tiles;
      for (std::size_t r = 0; r < pictures.size() && r < column.size(); ++r)
        if (column[r]) column[r]->SetData(pictures[r], static_cast<int>(r), static_cast<int>(c));
    }
    disorderTiles(field->AllTiles);
  }
  SetPairChildByType(FieldType);
  object().setActive(true);
  // Comes last because the demonstration reads the tiles' positions, which are final only after
  // the shuffle.
  DoTutor();
}

void NormallevelManager::disorderTiles(std::vector<TilesContainer>& container) {
  // Only the order of the two entries changes here and no tile moves, so the column the
  // demonstration starts from, entry 0, can be either one.
  if (container.size() == 2) Shuffle(container);
  // A fresh generator for the tiles; a run with a fixed seed takes it from
  // the run's seeds instead, so that it deals the same boards again.
  rng = GameRng{clockSeed()};
  if (world()) seedFromWorld(rng, services());
  for (TilesContainer& column : container) {
    std::vector<eng::Vec3> places;
    places.reserve(column.tiles.size());
    for (const TileDesp* tile : column.tiles) {
      if (!tile) break;
      places.push_back(placeOf(*tile));
    }
    // A hole in the column would leave a tile without a place to go to.
    if (places.size() != column.tiles.size()) continue;
    // The places were noted in the old order, and tile i of the new order takes place i. With A,
    // B, C at places 1, 2, 3 and a shuffle to C, A, B, C goes to 1, A to 2 and B to 3, so list
    // order and order on screen stay the same.
    Shuffle(column.tiles);
    for (std::size_t i = 0; i < places.size(); ++i) column.tiles[i]->object().setWorldPosition(places[i]);
  }
}

// For an unknown shape pairsCount keeps its former value; the -1 in pairChildCount is the mark to
// test.
void NormallevelManager::SetPairChildByType(SetType t) {
  if (const FieldShape* shape = shapeOf(t)) {
    pairChildCount = shape->columns;
    pairsCount = shape->tilesPerColumn;
    return;
  }
  pairChildCount = -1;
  if (eng::Log* l = log()) l->error("unknown SetType: " + typeText(t));
}

// Destroys the link lines instead of returning them to the pool, and leaves the drag line and the
// demonstration line alone. Lines may already be gone, hence the check on each weak handle.
void NormallevelManager::releaseGame() {
  linkedPairs.clear();
  for (const auto& weak : lines)
    if (eng::LineStrip* line = weak.get()) line->object().destroy();
  lines.clear();
  if (FieldController* field = currField.get()) field->ReleaseGame();
}

void NormallevelManager::onDestroy() {
  // The lines at the scene root are this level's: they go with it.
  releaseGame();
  if (eng::LineStrip* band = currLine.get()) band->object().destroy();
}

eng::Log* NormallevelManager::log() const { return world() ? services().find<eng::Log>() : nullptr; }

BoardView NormallevelManager::board() const {
  BoardView view = emptyBoard("pair-linking", BoardPlay::Link);
  view.columns = pairChildCount;
  const FieldController* field = currField.get();
  if (!field) return view;
  // Filled in step with view.pieces, so a tile's index here is its index there; links and the
  // selection refer to tiles by that index. A null tile is skipped in both.
  std::vector<const TileDesp*> order;
  for (const TilesContainer& column : field->AllTiles)
    for (const TileDesp* tile : column.tiles) {
      if (!tile) continue;
      order.push_back(tile);
      BoardPiece& piece = view.pieces.emplace_back(boardPiece(*tile, BoardPiece::Role::Tile));
      piece.moving = moving(tile->object());
    }
  auto indexOf = [&](const TileDesp* tile) -> std::optional<int> {
    const auto at = std::ranges::find(order, tile);
    if (at == order.end()) return std::nullopt;
    return static_cast<int>(at - order.begin());
  };
  for (const TileGroup& group : linkedPairs) {
    std::vector<int>& joined = view.links.emplace_back();
    for (const TileDesp* tile : group)
      if (auto i = indexOf(tile)) joined.push_back(*i);
    // Counts tiles, not groups, and includes unfinished ones: on a three by three board a single
    // group of two gives 2 done out of 9.
    view.done += static_cast<int>(joined.size());
  }
  if (lastTappedTile) view.selected = indexOf(lastTappedTile);
  view.total = static_cast<int>(view.pieces.size());
  return view;
}

void NormallevelManager::ReleaseGame() {
  Level::ReleaseGame();
  releaseGame();
}

void NormallevelManager::SetDataEditor(SetType t) {
  const FieldShape* shape = shapeOf(t);
  if (!shape) {
    if (static_cast<int>(t) > static_cast<int>(SetType::Set_5_5_5)) normalPairs.AllSprites.clear();
    return;
  }
  FieldType = t;
  const auto columns = static_cast<std::size_t>(shape->columns);
  const auto tiles = static_cast<std::size_t>(shape->tilesPerColumn);
  auto& all = normalPairs.AllSprites;
  // Only the first column's length is compared, and the size test before it ensures that there is
  // a first column. Any misfit replaces all columns with empty slots.
  if (all.size() == columns && all.front().sprites.size() == tiles) return;
  all.assign(columns, Sprites{std::vector<eng::Sprite>(tiles)});
}

// --- input ---

void NormallevelManager::CheckInput() {
  // judge sets success for a wrong board as well, so input ends after either outcome.
  if (success || !world()) return;
  const eng::PointerState& pointer = services().get<eng::Input>().pointer();

  if (pointer.pressed) {
    if (ifClickedUIButton()) return;
    if (const auto p = boardPoint(*world(), pointer.position))
      if (TileDesp* tile = tileAt(*p)) onPress(*tile, *p);
  }
  // Deliberately separate from the press: a press that sets touchDown gets its first drag step,
  // and possibly its release, in the same frame.
  if (touchDown)
    if (const auto p = boardPoint(*world(), pointer.position)) onDrag(*p);
  if (pointer.released) {
    if (ifClickedUIButton()) return;
    onRelease();
  }
}

TileDesp* NormallevelManager::tileAt(eng::Vec3 point) const {
  eng::Shape* shape = shapeAt(*world(), point);
  return shape ? shape->object().get<TileDesp>() : nullptr;
}

// After the pressed tile's old links are broken there are four cases: no tile is waiting, the
// waiting tile is pressed again, the two can be linked, or they cannot and the wait passes to the
// new tile. In each the pressed tile ends as the start of a possible drag.
void NormallevelManager::onPress(TileDesp& tile, eng::Vec3 at) {
  // The stop below kills the board's tweens; tiles linked a moment ago would
  // keep the size they had mid-bounce, so their bounces end at rest first.
  completeBounces();
  StopTutor();
  vibrateSelection();
  // Comes before canLink, which reads the same groups and must see them as this leaves them.
  breakLink(tile);
  if (!lastTappedTile) {
    lastTappedTile = &tile;
    tile.OnSelect();
    touchDown = true;
  } else if (lastTappedTile == &tile) {
    tile.OnUnselect();
    lastTappedTile = nullptr;
    touchDown = true;
  } else if (canLink(tile, *lastTappedTile)) {
    makeRoomIn(tile, *lastTappedTile);
    link(tile, *lastTappedTile);
    lastTappedTile = nullptr;
    // A link made by tapping ends the gesture, so moving the pointer before the release joins
    // nothing further.
    touchDown = false;
  } else {
    lastTappedTile->OnUnselect();
    lastTappedTile = &tile;
    tile.OnSelect();
    touchDown = true;
  }
  currSelectTile = &tile;
  tile.OnSelect();
  if (eng::LineStrip* band = currLine.get()) {
    band->setPoint(0, placeOf(tile));
    band->setPoint(1, at);
  }
}

void NormallevelManager::completeBounces() {
  FieldController* field = currField.get();
  if (!field) return;
  eng::Tweens& tweens = services().get<eng::Tweens>();
  for (const TilesContainer& column : field->AllTiles)
    for (TileDesp* t : column.tiles)
      if (t) tweens.complete(t->object(), false);
}

// Joins the tile under the pointer to currSelectTile when the rules allow it. Old links are broken
// and room is made before link, since both change the group that the new tile enters.
void NormallevelManager::onDrag(eng::Vec3 at) {
  eng::LineStrip* band = currLine.get();
  if (band) band->setPoint(1, at);
  TileDesp* hit = tileAt(at);
  if (!hit || !currSelectTile || !canLink(*hit, *currSelectTile)) return;
  vibrateSelection();
  if (linkBreakOrigin(*hit, *currSelectTile)) breakLink(*hit);
  makeRoomIn(*hit, *currSelectTile);
  if (band) {
    // The band now starts at the tile just reached. Its other end rests on the tile left behind
    // until the next drag step moves it to the pointer.
    band->setPoint(0, placeOf(*hit));
    band->setPoint(1, placeOf(*currSelectTile));
  }
  link(*hit, *currSelectTile);
  // In a three-column field a drag over A, B and C links A with B, then goes on from B to link C.
  // The third tile completes the group and ends the drag; currSelectTile stays on B, a member of
  // the same group, for onRelease to test.
  if (childrenAllLinked(hit))
    touchDown = false;
  else
    currSelectTile = hit;
}

void NormallevelManager::onRelease() {
  if (eng::LineStrip* band = currLine.get()) {
    // Both ends on one point leave the band without length, so nothing of it shows between drags.
    band->setPoint(0, {});
    band->setPoint(1, {});
  }
  touchDown = false;
  // A tile released unlinked becomes the waiting tile, which is how linking by two taps begins.
  if (hasLinked(currSelectTile)) {
    currSelectTile = nullptr;
    lastTappedTile = nullptr;
  } else {
    lastTappedTile = currSelectTile;
  }
  // Judged before DoTutor, because a solved board marks the tutorial done and DoTutor reads that
  // mark.
  if (allLinked(pairChildCount, pairsCount)) judge();
  DoTutor();
}

void NormallevelManager::judge() {
  lastTappedTile = nullptr;
  success = true;
  GameManager* game = GameManager::Instance;
  if (checkSuccess(pairChildCount)) {
    markTutorialDone(GameConstant::NormalLevelTutor);
    if (game) game->OnSuccess(false);
  } else {
    showErrorLine();
    if (game) game->OnError();
  }
}

// --- the board ---

bool NormallevelManager::canLink(const TileDesp& a, const TileDesp& b) const {
  return link_board::canLink(linkedPairs, pairChildCount, a, b);
}

// The group is formed even when no line can be had. Callers run makeRoomIn first, as nothing here
// checks for a second tile of the same column.
void NormallevelManager::link(TileDesp& a, TileDesp& b) {
  if (eng::Log* l = log())
    l->info("will link tile " + std::to_string(a.CorrectId) + " and tile " + std::to_string(b.CorrectId));
  if (eng::LineStrip* line = getOneLine()) {
    line->setPoint(0, placeOf(a));
    line->setPoint(1, placeOf(b));
  }
  link_board::join(linkedPairs, a, b);
  a.OnSelect();
  b.OnSelect();
}

void NormallevelManager::breakLink(TileDesp& tile) {
  // The rules change linkedPairs and return the tiles that left; only these lose their highlight
  // and have a line looked up at their position.
  for (TileDesp* leaving : link_board::breakLink(linkedPairs, pairChildCount, tile)) {
    leaving->OnUnselect();
    deleteLine(placeOf(*leaving));
  }
}

void NormallevelManager::makeRoomIn(const TileDesp& target, const TileDesp& joining) {
  // Breaking the middle tile of an unfinished chain keeps the chain, which
  // would then take a second tile of the joining tile's column. That
  // column's tile leaves the chain instead, as a pressed outer tile does.
  if (TileDesp* rival = link_board::memberOfColumn(linkedPairs, target, joining.colum)) breakLink(*rival);
}

bool NormallevelManager::linkBreakOrigin(const TileDesp& a, const TileDesp& b) const {
  return link_board::linkBreakOrigin(linkedPairs, a, b);
}

bool NormallevelManager::childrenAllLinked(const TileDesp* tile) const {
  return link_board::childrenAllLinked(linkedPairs, pairChildCount, tile);
}

bool NormallevelManager::hasLinked(const TileDesp* tile) const {
  return link_board::hasLinked(linkedPairs, pairChildCount, tile);
}

bool NormallevelManager::allLinked(int pairChild, int pairs) const {
  return link_board::allLinked(linkedPairs, pairChild, pairs);
}

bool NormallevelManager::checkSuccess(int pairChild) const { return link_board::checkSuccess(linkedPairs, pairChild); }

void NormallevelManager::showErrorLine() {
  for (const link_board::WrongLink& wrong : link_board::wrongLinks(linkedPairs)) {
    const std::array<eng::Vec3, 2> ends{placeOf(*wrong.tile), placeOf(*wrong.reference)};
    // The line is found by its two ends, so a wrong pair without a line drawn directly between its
    // tiles is passed over.
    if (eng::LineStrip* line = getLineByPos(ends)) {
      line->startColor = eng::Color::red();
      line->endColor = eng::Color::red();
    }
  }
}

// --- lines ---

eng::LineStrip* NormallevelManager::newLine(eng::SceneObject* parent, const char* name) {
  if (!linePref || !world()) {
    if (eng::Log* l = log()) l->error("NormallevelManager " + object().name() + ": no line template to draw with");
    return nullptr;
  }
  std::unique_ptr<eng::SceneObject> copy = linePref->object().instantiate();
  copy->setName(name);
  copy->setActive(true);
  // The world takes ownership here and copy is empty afterwards, so the line is reached through
  // placed. A null parent puts it at the scene root.
  eng::SceneObject& placed = world()->adopt(std::move(copy), parent);
  auto* line = placed.get<eng::LineStrip>();
  if (line) line->setPointCount(0);
  return line;
}

eng::LineStrip* NormallevelManager::getOneLine() {
  eng::LineStrip* line = line_pool::firstFree(lines);
  if (!line) {
    line = newLine(nullptr, "link line");
    if (!line) return nullptr;
    lines.push_back(line->weakAs<eng::LineStrip>());
  }
  // Two points mark the line as taken. Until then the pool would still count it as free.
  line->setPointCount(2);
  return line;
}

eng::LineStrip* NormallevelManager::getLineByPos(std::span<const eng::Vec3> points) const {
  return line_pool::lineThrough(lines, points);
}

void NormallevelManager::deleteLine(eng::Vec3 point) {
  if (line_pool::freeLineAt(lines, point)) return;
  if (eng::Log* l = log()) l->info("the point " + line_pool::describe(point) + " is not contained in lines");
}

// --- tutorial and hint ---

void NormallevelManager::DoTutor() {
  if (tutorialDue(GameConstant::NormalLevelTutor))
    HintLogic();
  else if (finger)
    finger->setActive(false);
}

void NormallevelManager::OnHintVideoClose(bool result) {
  if (result) HintLogic();
}

void NormallevelManager::StopTutor() {
  Level::StopTutor();
  if (eng::LineStrip* line = tutorLine.get()) line->object().destroy();
  tutorLine.reset();
}

void NormallevelManager::HintLogic() {
  FieldController* field = currField.get();
  if (!field || field->AllTiles.size() < 2) return;
  // Takes the first ungrouped tile of entry 0 and its partner in entry 1, so a three-column field
  // demonstrates only the first of a group's two links. When no such pair is left, nothing is
  // started.
  for (const TileDesp* from : field->AllTiles[0].tiles) {
    if (!from || link_board::inAnyGroup(linkedPairs, from)) continue;
    for (const TileDesp* to : field->AllTiles[1].tiles) {
      if (!to || !belongTogether(*to, *from)) continue;
      if (!tutorLine)
        if (eng::LineStrip* line = newLine(&object(), "tutor line")) tutorLine = line->weakAs<eng::LineStrip>();
      if (eng::LineStrip* line = tutorLine.get()) line->setPointCount(2);
      // One demonstration at a time: a release after a press on empty board
      // stopped nothing, and a second loop would fight the first.
      fingerLoop_.kill();
      FingerAni(flat(placeOf(*from)), flat(placeOf(*to)));
      return;
    }
  }
}

void NormallevelManager::FingerAni(eng::Vec3 start, eng::Vec3 end) {
  if (!finger || !world()) return;
  eng::Tweens& tweens = services().get<eng::Tweens>();
  finger->setWorldPosition(start);
  finger->setActive(true);
  if (eng::LineStrip* line = tutorLine.get()) {
    // The line starts with both ends under the finger and gets its far end only in the timed
    // callback below.
    line->setPoint(0, start);
    line->setPoint(1, start);
  }
  // Bound to the level, so that no step of the loop outlives it.
  eng::Weak<eng::SceneObject> hand = finger->weak();
  eng::Weak<NormallevelManager> self = weakAs<NormallevelManager>();
  fingerLoop_ = tweens.sequence(*this);
  // One round lasts 0.2 + 1.0 + 0.4 = 1.6 seconds; the inserted callback adds no time.
  fingerLoop_.appendInterval(kFingerLead)
      .append(tweens.move(*finger, end, kFingerMove))
      .insertCallback(kFingerLineAt,
                      [self, end] {
                        if (NormallevelManager* level = self.get())
                          if (eng::LineStrip* line = level->tutorLine.get()) line->setPoint(1, end);
                      })
      .appendInterval(kFingerRest)
      .onComplete([self, hand, start, end] {
        if (eng::SceneObject* f = hand.get()) f->setWorldPosition(start);
        // The loop repeats by building a new sequence, so finger, world and line are checked again
        // each round.
        if (NormallevelManager* level = self.get()) level->FingerAni(start, end);
      });
}

}  // namespace glyph
