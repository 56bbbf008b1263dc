/*
 * Guards the canvas scale and uses it to turn a screen size in pixels into a frame in UI units.
 */
#include "platform/ui/canvas.h"

#include <cmath>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace eng {

void Canvas::setScaleFactor(float factor) {
  if (std::isfinite(factor) && factor > 0) {
    scaleFactor_ = factor;
    return;
  }
  if (World* w = world())
    if (Log* log = w->services().find<Log>())
      log->warning("canvas " + object().path() + ": scale factor " + std::to_string(factor) + " refused, keeping " +
                   std::to_string(scaleFactor_));
}

UiFrame Canvas::frame(Vec2 screenSizePx) const {
  // Never zero, as the setter refuses that; factor 2 on 1080 by 1920 pixels gives 540 by 960
  // units.
  const float f = scaleFactor_;
  return {Affine2{f, 0, 0, f, 0, 0}, UiBounds{{0, 0}, {screenSizePx.x / f, screenSizePx.y / f}}};
}

}  // namespace eng
