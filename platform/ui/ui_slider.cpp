/*
 * Keeps a clamped value and writes it into the anchors of a weakly held fill rect whenever value,
 * fill or direction is set, and again on awake.
 */
#include "platform/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_rect.h"

namespace eng {

void UiSlider::setValue(float v) {
  // NaN is tested first because clamp would return it unchanged.
  value_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  applyToFill();
}

void UiSlider::setFill(UiRect* fill) {
  fill_ = fill ? fill->weakAs<UiRect>() : Weak<UiRect>{};
  applyToFill();
}

void UiSlider::setDirection(Direction d) {
  direction_ = d;
  applyToFill();
}

void UiSlider::applyToFill() {
  UiRect* fill = fill_.get();
  if (!fill) return;
  Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
  if (direction_ == Direction::LeftToRight) {
    lo.x = 0;
    hi.x = value_;
  } else {
    lo.y = 0;
    hi.y = value_;
  }
  fill->setAnchors(lo, hi);
}

}  // namespace eng
