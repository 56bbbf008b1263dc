// A UI rectangle placed on the screen: its extent in its own space (UI units,
// origin at its pivot) and the transform from that space to screen pixels.
// Children are laid out in their parent's frame; the renderer draws with it.
#pragma once

#include <cmath>

#include "platform/base/affine.h"
#include "platform/ui/ui_bounds.h"

namespace eng {

struct UiFrame {
  Affine2 toScreen;  // own space to screen pixels (origin bottom-left, y up)
  UiBounds local;    // the rectangle in its own space

  // A zero scale anywhere above collapses the frame: it is not drawn and
  // takes no hits (the inverse of a collapsed transform would be made up).
  bool collapsed() const { return toScreen.determinant() == 0; }

  bool contains(Vec2 screenPx) const {
    if (collapsed()) return false;
    return local.contains(toScreen.inverse().apply(screenPx));
  }

  // The smallest screen rectangle around the frame; exact when nothing is
  // rotated.
  UiBounds screenBounds() const {
    const Vec2 corners[] = {toScreen.apply(local.min), toScreen.apply({local.max.x, local.min.y}),
                            toScreen.apply(local.max), toScreen.apply({local.min.x, local.max.y})};
    UiBounds b{corners[0], corners[0]};
    for (const Vec2 c : corners) {
      b.min = {std::fmin(b.min.x, c.x), std::fmin(b.min.y, c.y)};
      b.max = {std::fmax(b.max.x, c.x), std::fmax(b.max.y, c.y)};
    }
    return b;
  }

  // Screen pixels per UI unit, for font sizes and corner radii; the mean of
  // the two axes' scales.
  float pixelsPerUnit() const { return std::sqrt(std::fabs(toScreen.determinant())); }
};

}  // namespace eng
