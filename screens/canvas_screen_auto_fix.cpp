/*
 * Scales the canvas by one factor, the smaller of the two side ratios; start() applies it first
 * and then offers the component as the shared instance.
 */
#include "screens/canvas_screen_auto_fix.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"

namespace glyph {

float CanvasScreenAutoFix::ratioFor(int width, int height) {
  // The smaller ratio keeps both sides on screen: 1080 x 2400 gives min(1, 1.25) = 1, and 1536 x
  // 2048 gives min(1.42, 1.07) = 1.07.
  return std::min(static_cast<float>(width) / DEPEND_W, static_cast<float>(height) / DEPEND_H);
}

void CanvasScreenAutoFix::apply() {
  eng::World* w = world();
  if (!w) return;
  const eng::Screen& screen = w->services().get<eng::Screen>();
  const int width = screen.width();
  const int height = screen.height();
  // On the reference screen the canvas keeps its authored factor.
  if (width == static_cast<int>(DEPEND_W) && height == static_cast<int>(DEPEND_H)) {
    scaleRatio = 1;
    return;
  }
  scaleRatio = ratioFor(width, height);
  if (eng::Canvas* canvas = object().get<eng::Canvas>()) {
    canvas->setScaleFactor(scaleRatio);  // an empty screen's 0 is refused there, with a warning
  } else {
    w->services().get<eng::Log>().warning("CanvasScreenAutoFix on " + object().path() + ": no canvas on the object");
  }
}

void CanvasScreenAutoFix::start() {
  apply();
  if (!instance_) instance_ = weakAs<CanvasScreenAutoFix>();
}

}  // namespace glyph
