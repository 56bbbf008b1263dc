/*
 * Plays a picture that is completed by tapping its hidden parts. Init puts every child back to
 * hidden and tappable, then draws the first one. In CheckInput a press finds the part under the
 * pointer and reveals it, while the release decides between success and restarting the tutorial.
 * Progress lives in the sprites' enabled flags, which the success check, the hint and the board
 * view all read, so there is no separate count to keep in step.
 */
#include "levels/draw_level.h"

#include "core/game_constant.h"
#include "core/game_manager.h"
#include "levels/board_pointer.h"
#include "levels/finger_loops.h"
#include "levels/tap_points.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/services.h"
#include "platform/shapes/polygon_shape.h"
#include "platform/tween/tweens.h"

namespace glyph {

// A part without a SpriteView counts as not drawn.
bool DrawLevel::isDrawn(const eng::SceneObject& part) {
  const auto* renderer = part.get<eng::SpriteView>();
  return renderer && renderer->enabled();
}

// Falls back to the part's own position when it has no region; z is 0 either way.
eng::Vec3 DrawLevel::tapPoint(const eng::SceneObject& part) {
  if (const auto* region = part.get<eng::PolygonShape>()) return eng::Vec3{region->worldBounds().center(), 0};
  const eng::Vec3 p = part.worldPosition();
  return {p.x, p.y, 0};
}

BoardView DrawLevel::board() const {
  BoardView view = emptyBoard("tap", BoardPlay::Tap);
  const TapPoints points = tapPoints(object());
  view.blank = points.blank;
  std::size_t i = 0;
  object().forEachChild([&](const eng::SceneObject& part) {
    BoardPiece& piece = view.pieces.emplace_back();
    piece.role = BoardPiece::Role::Part;
    const eng::Vec2 at = part.worldPosition().xy();
    const auto* region = part.get<eng::PolygonShape>();
    piece.box = region ? region->worldBounds() : eng::Bounds{at, at};
    // A destroyed part counts as done, in line with checkSuccess, so it cannot hold the level
    // open.
    piece.done = part.destroyed() || isDrawn(part);
    // The index must advance once per child to stay in step with points.parts; a child beyond the
    // end of that list is reported as not touchable.
    const std::optional<eng::Vec2> inside = i < points.parts.size() ? points.parts[i] : std::nullopt;
    piece.touchable = inside.has_value();
    piece.touch = inside.value_or(at);
    piece.moving = moving(part);
    view.busy = view.busy || piece.moving;
    if (piece.done) ++view.done;
    ++i;
  });
  view.total = static_cast<int>(view.pieces.size());
  return view;
}

void DrawLevel::Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* newFinger) {
  Level::Init(fields, linePref, newFinger);
  if (!world()) return;
  eng::Tweens& tweens = services().get<eng::Tweens>();
  object().forEachChild([&tweens](eng::SceneObject& part) {
    tweens.complete(part, false);  // a bounce of the last run ends at rest
    if (auto* region = part.get<eng::PolygonShape>()) region->setEnabled(true);
    if (auto* renderer = part.get<eng::SpriteView>()) renderer->setEnabled(false);
  });
  if (object().childCount() > 0)
    if (auto* renderer = object().child(0).get<eng::SpriteView>()) renderer->setEnabled(true);
  object().setActive(true);
  DoTutor();
}

void DrawLevel::CheckInput() {
  if (success || !world()) return;
  const eng::PointerState& pointer = services().get<eng::Input>().pointer();
  if (pointer.pressed && !ifClickedUIButton()) {
    const auto point = boardPoint(*world(), pointer.position);
    if (eng::Shape* shape = point ? shapeAt(*world(), *point) : nullptr)
      if (eng::SceneObject* part = partOf(*shape)) reveal(*part);
  }
  // Judged on release, so the last part is already drawn while the finger is still down. A release
  // that revealed nothing also comes here and asks for the tutorial again.
  if (pointer.released) {
    if (checkSuccess()) {
      success = true;
      markTutorialDone(GameConstant::DrawLevelTutor);
      if (GameManager* gm = GameManager::Instance) gm->OnSuccess(true);
    } else {
      DoTutor();
    }
  }
}

void DrawLevel::reveal(eng::SceneObject& part) {
  eng::Tweens& tweens = services().get<eng::Tweens>();
  // The pick-up below kills every tween; a part revealed a moment ago would
  // keep the size it had mid-bounce, so its bounce ends at rest first.
  object().forEachChild([&tweens](eng::SceneObject& other) { tweens.complete(other, false); });
  StopTutor();
  vibrateSelection();
  const eng::Vec3 amplitude{kBounce, kBounce, kBounce};
  // Started only after StopTutor, which would otherwise kill this bounce as well.
  tweens.punchScale(part, amplitude, kBounceSeconds, kBounceOscillations, kBounceElasticity);
  // With its region off, a revealed part no longer catches taps meant for a part it overlaps.
  if (auto* region = part.get<eng::PolygonShape>()) region->setEnabled(false);
  if (auto* renderer = part.get<eng::SpriteView>()) renderer->setEnabled(true);
}

// A picture without children counts as solved.
bool DrawLevel::checkSuccess() const {
  bool all = true;
  object().forEachChild([&all](const eng::SceneObject& part) {
    if (!part.destroyed() && !isDrawn(part)) all = false;
  });
  return all;
}

void DrawLevel::HintLogic() {
  eng::Vec3 point;
  for (std::size_t i = 0; i < object().childCount(); ++i) {
    const eng::SceneObject& part = object().child(i);
    if (part.destroyed() || isDrawn(part)) continue;
    point = tapPoint(part);
    break;
  }
  FingerAni(point);
}

void DrawLevel::FingerAni(eng::Vec3 clickP) {
  if (eng::Tweens* tweens = fingerTweens()) fingerTapLoop(*tweens, *finger, clickP);
}

void DrawLevel::DoTutor() {
  tutorByHint(GameConstant::DrawLevelTutor, [this] { HintLogic(); });
}

void DrawLevel::OnHintVideoClose(bool result) {
  if (result) HintLogic();
}

// Only direct children are parts; a shape deeper in the tree or outside this level gives null, and
// the tap is ignored.
eng::SceneObject* DrawLevel::partOf(const eng::Shape& shape) const {
  eng::SceneObject& hit = shape.object();
  return hit.parent() == &object() ? &hit : nullptr;
}

}  // namespace glyph
