/*
 * Turns anchors, pivot, size and offset into a frame, that is, a transform to the screen plus
 * bounds in the rect's own units. screenFrame climbs the parents until a canvas supplies a frame
 * or the parents run out, then each rect on the way back places itself in the frame above. Nothing
 * is cached, so each call works from the current values.
 */
#include "platform/ui/ui_rect.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace eng {
namespace {

constexpr Vec2 times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// The frame an object hands to its children: a canvas's screen frame, its
// rect placed in its parent's, or its parent's frame passed on.
UiFrame frameOf(const SceneObject& obj, Vec2 screenSizePx) {
  if (const Canvas* canvas = obj.get<Canvas>()) return canvas->frame(screenSizePx);
  const UiFrame parent = obj.parent() ? frameOf(*obj.parent(), screenSizePx) : UiFrame{Affine2{}, UiBounds{}};
  if (const UiRect* rect = obj.get<UiRect>()) return rect->placeIn(parent);
  return parent;
}

}  // namespace

UiFrame UiRect::placeIn(const UiFrame& parent) const {
  const Vec2 span = parent.local.size();
  const Vec2 lo = parent.local.min + times(span, anchorMin_);
  const Vec2 hi = parent.local.min + times(span, anchorMax_);
  const Vec2 extent = (hi - lo) + size_;
  const Vec2 pivotAt = lo + times(hi - lo, pivot_) + anchorOffset_.xy();

  const SceneObject& obj = object();
  const float grow = effects.pressScale * effects.pulseScale;
  const Vec2 scale = obj.localScale().xy() * grow;
  const float rotation = obj.localRotation() + effects.pulseRotation;

  UiFrame frame;
  frame.toScreen = parent.toScreen * Affine2::compose(pivotAt, rotation, scale);
  // The bounds are measured from the pivot, which is the origin of this frame: a width of 100 with
  // pivot x 0.25 runs from -25 to 75.
  frame.local = {times(extent, pivot_) * -1.0f, times(extent, Vec2{1 - pivot_.x, 1 - pivot_.y})};
  return frame;
}

UiFrame UiRect::screenFrame(Vec2 screenSizePx) const { return frameOf(object(), screenSizePx); }

Canvas* UiRect::canvas() const { return object().getInParent<Canvas>(); }

}  // namespace eng
