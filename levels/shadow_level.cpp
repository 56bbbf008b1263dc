/*
 * Runs a board on which coloured pictures are dragged onto their silhouettes. Init copies the
 * template twice for each picture, shuffles the two lists separately and lays them out in two
 * rows, silhouettes above y = 0 and pictures below. A picture is placed during the drag, not at
 * the release: once close enough to its own silhouette it leaves the hand and snaps, and the end
 * of that move hides the silhouette and checks for the win. The sign of a picture's height tells
 * whether it is placed, so both rows have to keep to their side of the middle line.
 */
#include "levels/shadow_level.h"

#include <algorithm>
#include <optional>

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

namespace glyph {
namespace {

constexpr std::string_view kTemplateName = "shadow tile";

// The active flag doubles as the state of a silhouette: coverShadows turns it off, and placing,
// hints and the win test look only at those still on.
bool showing(const TileDesp& t) { return t.object().activeFlag(); }

}  // namespace

ShadowLevel::ShadowLevel(const ShadowLevel& other) : ComponentOf(other), Array(other.Array) {}

// Both rows use the number of pictures as their length. Three pictures stand at -1, 0 and 1 times
// tileWidth, four at -1.5, -0.5, 0.5 and 1.5.
float ShadowLevel::columnX(int i) const { return centredColumnX(i, static_cast<int>(Array.size()), tileWidth); }

// --- start ---

void ShadowLevel::Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* newFinger) {
  Level::Init(fields, linePref, newFinger);
  // The tiles go below; a hold on one of them must not outlive it. Their
  // moves die with them.
  holdTile = nullptr;
  touchDown = false;
  moves_.clear();
  for (TileDesp* t : colorTiles) t->object().destroy();
  for (TileDesp* t : shadowTiles) t->object().destroy();
  colorTiles.clear();
  shadowTiles.clear();

  eng::SceneObject* templ = object().findChild(kTemplateName);
  tile = templ ? templ->get<TileDesp>() : nullptr;
  if (!tile) {
    services().get<eng::Log>().error("ShadowLevel " + object().path() +
                                     ": needs the child \"shadow tile\" with a TileDesp");
  } else {
    for (std::size_t k = 0; k < Array.size(); ++k) {
      const int row = static_cast<int>(k);
      TileDesp* coloured = copyTile(*tile, object());
      coloured->object().setActive(true);
      colorTiles.push_back(coloured);
      // Both copies of picture k get the same row and column. That ties them together, since their
      // places in the lists differ after the shuffles.
      coloured->SetData(Array[k], row, 0);
      // The template draws a silhouette; the coloured copy shows the
      // picture's own colours, and draws over the silhouettes it is dragged
      // across.
      if (eng::SpriteView* picture = pictureOf(*coloured)) {
        picture->color = eng::Color::white();
        picture->silhouette = false;
        picture->order += 1;
      }
      TileDesp* shadow = copyTile(*tile, object());
      shadow->object().setActive(true);
      shadowTiles.push_back(shadow);
      shadow->SetData(Array[k], row, 0);
    }
    // From here on index i in either list means column i. sendHome works out a picture's home from
    // its index, so colorTiles must keep this order for the rest of the run.
    Shuffle(colorTiles);
    Shuffle(shadowTiles);
    for (std::size_t i = 0; i < colorTiles.size(); ++i) {
      eng::SceneObject& o = colorTiles[i]->object();
      // The template's height is mirrored: a template at y = 2 gives silhouettes at 2 and pictures
      // at -2. It has to stand above 0, as pickUp takes a height above 0 to mean placed.
      o.setWorldPosition({columnX(static_cast<int>(i)), -o.worldPosition().y, 0});
    }
    for (std::size_t i = 0; i < shadowTiles.size(); ++i) {
      eng::SceneObject& o = shadowTiles[i]->object();
      o.setWorldPosition({columnX(static_cast<int>(i)), o.worldPosition().y, 0});
    }
  }
  object().setActive(true);
  DoTutor();
}

// --- input ---

void ShadowLevel::CheckInput() {
  if (success) return;
  const eng::PointerState& pointer = services().get<eng::Input>().pointer();
  if (pointer.pressed) {
    if (ifClickedUIButton()) return;
    if (pickUp(pointer.position) == Press::Ignored) return;
  }
  // holdTile outlives the release, so touchDown is what tells whether the tile is still in the
  // hand.
  if (touchDown && holdTile) drag(pointer.position);
  if (pointer.released) release();
}

// Ignored ends the frame's input, including a release in the same frame. A press that hits no tile
// counts as Handled and lets the rest of the frame run.
ShadowLevel::Press ShadowLevel::pickUp(eng::Vec2 pointer) {
  const auto at = boardPoint(*world(), pointer);
  if (!at) return Press::Handled;
  eng::Shape* shape = shapeAt(*world(), *at);
  TileDesp* hit = shape ? shape->object().get<TileDesp>() : nullptr;
  if (!hit) return Press::Handled;
  // Above the middle line lie the shadows and the pictures already placed.
  if (hit->object().worldPosition().y > 0 || indexOfTile(colorTiles, hit) < 0) return Press::Ignored;
  // Must come before StopTutor, whose kill would cut off a running snap; its completion would then
  // never hide the silhouette.
  settleMoves();
  // Settling may have finished the level, or placed the very tile pressed
  // (caught during its snap).
  if (success || hit->object().worldPosition().y > 0) return Press::Ignored;
  vibrateSelection();
  holdTile = hit;
  services().get<eng::Tweens>().complete(hit->object(), false);
  touchDown = true;
  StopTutor();
  return Press::Handled;
}

void ShadowLevel::drag(eng::Vec2 pointer) {
  const auto at = boardPoint(*world(), pointer);
  if (!at) return;
  holdTile->object().setWorldPosition(*at);
  // Touching any open silhouette is enough to go on; whether the nearest one is the right one is
  // decided next. A wrong one leaves the tile in the hand.
  if (!checkIntersection(*holdTile)) return;
  const NearestPosition nearest = getNearestPosition(*holdTile);
  if (!nearest.canPlace) return;
  vibrateSelection();
  // The tile is let go before the snap starts, so that neither the pointer nor the coming release
  // moves it again. The reference keeps it reachable once holdTile is null.
  TileDesp& placed = *holdTile;
  touchDown = false;
  holdTile = nullptr;
  snap(placed, nearest.position);
}

void ShadowLevel::release() {
  touchDown = false;
  if (ifClickedUIButton()) return;
  // holdTile stays: a later release sends the same tile home again, which
  // does nothing once it is there.
  if (holdTile) sendHome(*holdTile);
}

void ShadowLevel::snap(TileDesp& placed, eng::Vec3 position) {
  // The completion carries the id by value and the level by weak handle, so it needs no pointer to
  // the tile.
  const int id = placed.CorrectId;
  eng::Tweens& tweens = services().get<eng::Tweens>();
  // Finished moves are dropped whenever one is added, which keeps the list from growing with each
  // drag.
  std::erase_if(moves_, [](const eng::Tween& t) { return !t.isActive(); });
  eng::Weak<ShadowLevel> self = weakAs<ShadowLevel>();
  moves_.push_back(tweens.move(placed.object(), position, kSnapSeconds).onComplete([self, id] {
    if (ShadowLevel* level = self.get()) level->coverShadows(id);
  }));
}

void ShadowLevel::sendHome(TileDesp& released) {
  const int j = indexOfTile(colorTiles, &released);
  if (j < 0 || j >= static_cast<int>(shadowTiles.size())) return;
  // All silhouettes stand at the template's height, so the one at the same index serves, hidden or
  // not. With three pictures and silhouettes at 2, index 0 goes home to (-tileWidth, -2).
  const float shadowHeight = shadowTiles[static_cast<std::size_t>(j)]->object().worldPosition().y;
  const eng::Vec3 home{columnX(j), -shadowHeight, 0};
  std::erase_if(moves_, [](const eng::Tween& t) { return !t.isActive(); });
  moves_.push_back(services().get<eng::Tweens>().move(released.object(), home, kHomeSeconds));
}

void ShadowLevel::settleMoves() {
  // Completing a snap runs its completion, which may start new tweens (the
  // finger); those are not moves and are left to the kill that follows.
  std::vector<eng::Tween> moves = std::move(moves_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. The loop runs over
  // the local list, which completions cannot alter through moves_.
  moves_.clear();
  for (eng::Tween& move : moves) move.complete(true);
}

void ShadowLevel::coverShadows(int correctId) {
  for (TileDesp* shadow : shadowTiles)
    if (shadow->CorrectId == correctId) shadow->object().setActive(false);
  // The win is checked first because it marks the tutorial done before DoTutor decides about the
  // finger.
  checkSuccess();
  DoTutor();
}

// --- rules ---

bool ShadowLevel::checkIntersection(const TileDesp& held) const {
  const auto box = boxOf(held);
  if (!box) return false;
  return std::any_of(shadowTiles.begin(), shadowTiles.end(), [&](const TileDesp* shadow) {
    const auto other = showing(*shadow) ? boxOf(*shadow) : std::nullopt;
    return other && box->intersects(*other);
  });
}

ShadowLevel::NearestPosition ShadowLevel::getNearestPosition(const TileDesp& held) const {
  NearestPosition result;
  const auto box = boxOf(held);
  if (!box) return result;
  std::vector<const TileDesp*> overlapping;
  std::vector<eng::Vec2> centres;
  for (const TileDesp* shadow : shadowTiles) {
    const auto other = showing(*shadow) ? boxOf(*shadow) : std::nullopt;
    if (other && box->intersects(*other)) {
      overlapping.push_back(shadow);
      centres.push_back(shadow->object().worldPosition().xy());
    }
  }
  // best indexes both lists, which were filled in step. Only the nearest silhouette is asked
  // whether it matches: if a wrong one is closer than the right one, canPlace is false although
  // both overlap. The position is filled in either way, so callers must test canPlace.
  const auto best = nearestWithin(held.object().worldPosition().xy(), centres, kSnapDistance);
  if (!best) return result;
  const TileDesp& shadow = *overlapping[*best];
  result.position = shadow.object().worldPosition();
  result.canPlace = belongTogether(shadow, held);
  return result;
}

// --- outcome ---

BoardView ShadowLevel::board() const {
  BoardView view = emptyBoard("shadow", BoardPlay::Drop);
  // A silhouette waits at its own position; a covered one is hidden.
  for (const TileDesp* shadow : shadowTiles)
    if (shadow) {
      BoardPiece& target = view.pieces.emplace_back(boardPiece(*shadow, BoardPiece::Role::Target));
      target.touch = shadow->object().worldPosition().xy();
      target.done = !target.shown;
      if (!shadow->object().activeFlag()) ++view.done;
    }
  // Pictures above the middle line are placed already.
  for (const TileDesp* picture : colorTiles)
    if (picture) {
      BoardPiece& piece = view.pieces.emplace_back(boardPiece(*picture, BoardPiece::Role::Piece));
      piece.done = picture->object().worldPosition().y > 0;
      piece.moving = moving(picture->object());
      view.busy = view.busy || piece.moving;
    }
  // Counts silhouettes alone, while pieces holds the pictures too: three pictures give six pieces
  // and a total of 3.
  view.total = static_cast<int>(shadowTiles.size());
  return view;
}

void ShadowLevel::checkSuccess() {
  if (success) return;
  if (std::any_of(shadowTiles.begin(), shadowTiles.end(), [](const TileDesp* s) { return showing(*s); })) return;
  // Set before the game is told, so that a repeated call stops at the first line and the success
  // is reported once.
  success = true;
  if (GameManager* gm = GameManager::Instance) gm->OnSuccess(true);
  markTutorialDone(GameConstant::ShadowLevelTutor);
}

// --- tutorial and hint ---

void ShadowLevel::DoTutor() {
  tutorByHint(GameConstant::ShadowLevelTutor, [this] { HintLogic(); });
}

void ShadowLevel::OnHintVideoClose(bool result) {
  if (result) HintLogic();
}

void ShadowLevel::HintLogic() {
  // The list is in column order, so the hint goes to the first open silhouette along the row.
  auto open = std::find_if(shadowTiles.begin(), shadowTiles.end(), [](const TileDesp* s) { return showing(*s); });
  if (open == shadowTiles.end()) return;
  const TileDesp& shadow = **open;
  auto coloured =
      std::find_if(colorTiles.begin(), colorTiles.end(), [&](const TileDesp* c) { return belongTogether(*c, shadow); });
  // The finger starts where the matching picture is now; if none matches, it starts from the first
  // silhouette.
  const eng::Vec3 start = coloured != colorTiles.end() ? (*coloured)->object().worldPosition()
                                                       : shadowTiles.front()->object().worldPosition();
  if (finger) finger->setActive(true);
  FingerAni(start, shadow.object().worldPosition());
}

void ShadowLevel::FingerAni(eng::Vec3 startPos, eng::Vec3 endPos) {
  if (eng::Tweens* tweens = fingerTweens()) fingerMoveLoop(*tweens, *finger, startPos, endPos);
}

}  // namespace glyph
