/*
 * Runs a reward burst in which copies of an icon appear around a canvas, bob and fly to a target.
 * Each copy is made under the canvas, then moved under the target's parent with the target's
 * anchors, so that the target's own anchor offset can serve as the destination. Fade, turn and
 * bobbing run side by side as tweens, and the flight starts when the bobbing completes. All icons
 * of a run share one state object, which counts arrivals, hands out the shares of the amount and
 * reports the end.
 */
#include "screens/ui_utils.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/input/screen.h"
#include "platform/runtime/random_seeds.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace glyph {
namespace {

// What every icon of one run shares.
struct FlyState {
  // Weak, because the target may be destroyed while icons are still on their way.
  eng::Weak<eng::UiRect> target;
  int instanceCnt = 0;
  int propertyAddCnt = 0;
  int propertyPerStep = 0;
  int propertyAdded = 0;
  int completeCnt = 0;
  std::function<void(int)> stepCallback;
  std::function<void()> completeCallback;

  // Every arrival but the last reports the truncated share, and the last reports what is left. For
  // 10 over 3 icons the share is 3, so the steps are 3, 3 and 10 - 6 = 4; for 2 over 5 icons they
  // are 0 four times and then 2.
  void arrived() {
    ++completeCnt;
    if (completeCnt == instanceCnt) {
      if (stepCallback) stepCallback(propertyAddCnt - propertyAdded);
      propertyAdded = propertyAddCnt;
      if (completeCallback) completeCallback();
    } else {
      if (stepCallback) stepCallback(propertyPerStep);
      propertyAdded += propertyPerStep;
    }
  }
};

std::mt19937 makeGenerator(eng::World& world) { return std::mt19937(world.services().get<eng::RandomSeeds>().next()); }

eng::Vec2 screenSizeOf(eng::World& world) { return world.services().get<eng::Screen>().size(); }

// The frame a rect is laid out in: its parent's, found through the rects
// and the canvas above it.
eng::UiFrame parentFrameOf(const eng::SceneObject& obj, eng::Vec2 screenPx) {
  // The nearest ancestor with a canvas or a rect decides, the canvas first if it has both.
  // Ancestors with neither are skipped by recursion, and running out of parents gives an empty
  // frame.
  const eng::SceneObject* p = obj.parent();
  if (!p) return {};
  if (const eng::Canvas* canvas = p->get<eng::Canvas>()) return canvas->frame(screenPx);
  if (const eng::UiRect* rect = p->get<eng::UiRect>()) return rect->screenFrame(screenPx);
  return parentFrameOf(*p, screenPx);
}

// Moves the rect's object under newParent and onto new anchors while its
// pivot stays at the same point of the screen.
void reparentKeepingPlace(eng::UiRect& rect, eng::SceneObject& newParent, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                          eng::Vec2 screenPx) {
  // Must be read before the parent and anchors change, since both affect where the same offset
  // lands on screen.
  const eng::Vec2 onScreen = rect.screenFrame(screenPx).toScreen.apply({0, 0});
  rect.object().setParent(&newParent);
  rect.setAnchors(anchorMin, anchorMax);
  const eng::UiFrame parent = parentFrameOf(rect.object(), screenPx);
  const eng::Vec2 span = parent.local.size();
  const eng::Vec2 lo = parent.local.min + eng::Vec2{span.x * anchorMin.x, span.y * anchorMin.y};
  const eng::Vec2 hi = parent.local.min + eng::Vec2{span.x * anchorMax.x, span.y * anchorMax.y};
  // The offset counts from the point at the pivot's fraction between the two anchors. In a parent
  // running from -200 to 200, anchors 0.25 and 0.75 give -100 and 100, and a pivot of 0.5 puts the
  // point at 0.
  const eng::Vec2 anchorPoint = lo + eng::Vec2{(hi - lo).x * rect.pivot().x, (hi - lo).y * rect.pivot().y};
  const eng::Vec2 local = parent.toScreen.inverse().apply(onScreen) - anchorPoint;
  rect.setAnchorOffset({local.x, local.y, rect.anchorOffset().z});
}

// Pairs the offset's getter and setter so that a tween can drive it, z included.
eng::Property<eng::Vec3> anchoredPositionOf(eng::UiRect& rect) {
  return eng::property(rect, &eng::UiRect::anchorOffset, &eng::UiRect::setAnchorOffset);
}

}  // namespace

void UIUtils::FlyDiamond(const eng::SceneObject& diamond, eng::UiRect& target, int instanceCnt, int propertyAddCnt,
                         std::function<void(int)> stepCallback, std::function<void()> completeCallback) {
  eng::World* world = target.world();
  eng::Log* log = world ? &world->services().get<eng::Log>() : nullptr;
  if (!diamond.get<eng::UiRect>()) {
    if (log) log->error("FlyDiamond: the diamond " + diamond.name() + " must be an interface element (a UI rect)");
    // Completion is reported although nothing flew, so a caller that continues from the callback
    // is not left waiting.
    if (completeCallback) completeCallback();
    return;
  }
  eng::Canvas* canvas = target.canvas();
  eng::SceneObject* targetParent = target.object().parent();
  if (!canvas || !world || !targetParent) {
    if (log) log->error("FlyDiamond: the target " + target.object().path() + " is not on a canvas in a world");
    if (completeCallback) completeCallback();
    return;
  }
  // Also protects the division by instanceCnt below.
  if (instanceCnt <= 0) return;
  eng::Tweens* tweens = &world->services().get<eng::Tweens>();

  // The completion lambdas hold copies of this pointer, so the state outlives this call, which
  // returns before any icon has landed.
  auto state = std::make_shared<FlyState>();
  state->target = target.weakAs<eng::UiRect>();
  state->instanceCnt = instanceCnt;
  state->propertyAddCnt = propertyAddCnt;
  state->propertyPerStep = propertyAddCnt / instanceCnt;  // C++ division truncates toward zero
  state->stepCallback = std::move(stepCallback);
  state->completeCallback = std::move(completeCallback);

  std::mt19937 rng = makeGenerator(*world);
  std::uniform_real_distribution<float> spreadX(-kSpreadX, kSpreadX);
  std::uniform_real_distribution<float> spreadY(-kSpreadY, kSpreadY);
  std::uniform_real_distribution<float> angle(0, 360);
  const eng::Vec2 screenPx = screenSizeOf(*world);

  for (int k = 0; k < instanceCnt; ++k) {
    std::unique_ptr<eng::SceneObject> made = diamond.instantiate();
    // Makes the copy active even when the template itself is kept inactive.
    made->setActive(true);
    eng::SceneObject& copy = world->adopt(std::move(made), &canvas->object());
    eng::UiRect& rect = *copy.get<eng::UiRect>();
    const float x = spreadX(rng);
    const float y = spreadY(rng);
    rect.setAnchorOffset({x, y, 0});
    // The random offset was set relative to the canvas; this turns it into an offset relative to
    // the target's parent without moving the icon on screen.
    reparentKeepingPlace(rect, *targetParent, target.anchorMin(), target.anchorMax(), screenPx);
    copy.setLocalRotation(angle(rng));

    const float kf = static_cast<float>(k);
    if (eng::UiImage* image = copy.getInChildren<eng::UiImage>(true)) {
      // Starts the icon invisible. The fade of icon k begins after 0.5 + 0.05 * k seconds, so icon
      // 4 waits 0.7 seconds.
      image->setColor(image->color().withAlpha(0));
      tweens->fade(*image, eng::property(*image, &eng::UiImage::color, &eng::UiImage::setColor), 1, kFadeSeconds)
          .delay(kFadeDelay + kStagger * kf);
    }

    const float turnFrom = copy.localRotation();
    // The tween callbacks hold weak references and look the object up at each use, since it can be
    // gone by then.
    eng::Weak<eng::SceneObject> self = copy.weak();
    tweens
        ->value(copy, turnFrom, turnFrom + 180, kTurnSeconds,
                [self](float deg) {
                  if (eng::SceneObject* o = self.get()) o->setLocalRotation(deg);
                })
        .ease(eng::Ease::Linear);

    // Read after the reparenting, which rewrote the offset.
    const eng::Vec3 rest = rect.anchorOffset();
    const eng::Vec3 down = rest - eng::Vec3{0, kBobDistance, 0};
    eng::Weak<eng::UiRect> weakRect = rect.weakAs<eng::UiRect>();
    // Down, up and down again takes 1.5 seconds and leaves the icon 100 below its resting place,
    // where the flight starts. The delay is clamped at zero, so icons 0 and 1 start together, icon
    // 2 after 0.05 seconds and icon 3 after 0.1.
    tweens->sequence(copy)
        .append(tweens->to<eng::Vec3>(rect, anchoredPositionOf(rect), down, kBobSeconds).ease(eng::Ease::InOutSine))
        .append(tweens->to<eng::Vec3>(rect, anchoredPositionOf(rect), rest, kBobSeconds).ease(eng::Ease::InOutSine))
        .append(tweens->to<eng::Vec3>(rect, anchoredPositionOf(rect), down, kBobSeconds).ease(eng::Ease::InOutSine))
        .delay(std::max(0.0f, kStagger * (kf - 1)))
        .onComplete([tweens, weakRect, state] {
          eng::UiRect* r = weakRect.get();
          if (!r) return;
          // The target is looked up when the flight starts, so a target that moved during the
          // bobbing is met at its new offset. If it is gone, the icon stays where it is for the
          // flight time and still counts as arrived.
          const eng::UiRect* goal = state->target.get();
          const eng::Vec3 to = goal ? goal->anchorOffset() : r->anchorOffset();
          eng::Weak<eng::SceneObject> icon = r->object().weak();
          tweens->to<eng::Vec3>(*r, anchoredPositionOf(*r), to, kFlySeconds)
              .ease(eng::Ease::InSine)
              .onComplete([icon, state] {
                if (eng::SceneObject* o = icon.get()) o->destroy();
                state->arrived();
              });
        });
  }
}

}  // namespace glyph
