/*
 * Sets the main camera's half height in proportion to the screen's height-to-width ratio, leaving
 * the camera alone on empty or wide screens.
 */
#include "screens/main_camera_auto_fix.h"

#include <algorithm>
#include <string>

#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"

namespace glyph {

float MainCameraAutoFix::sizeForRatio(float heightOverWidth) {
  // A ratio of 2 gives 2 x 6.666667 / 1.7777778 = 7.5. From 2.56 upwards the limit of 9.6 holds,
  // so the visible width then shrinks. apply() never reaches the lower limit, as 1.7 already gives
  // 6.375.
  return std::clamp(heightOverWidth * kReferenceSize / kReferenceRatio, kMinSize, kMaxSize);
}

void MainCameraAutoFix::apply() {
  eng::World* w = world();
  if (!w) return;
  eng::Log& log = w->services().get<eng::Log>();
  const eng::Screen& screen = w->services().get<eng::Screen>();
  if (screen.width() <= 0 || screen.height() <= 0) {
    // A minimised window reports an empty screen; the scene's view stays.
    log.warning("MainCameraAutoFix: no screen size, camera left as set in the scene");
    return;
  }
  const float r = static_cast<float>(screen.height()) / static_cast<float>(screen.width());
  log.info("device HW Ratio " + std::to_string(r));
  if (r < kMinRatio) return;
  eng::Camera* camera = eng::Camera::findMain(*w);
  if (!camera) {
    log.warning("MainCameraAutoFix: the scene has no main camera");
    return;
  }
  camera->halfHeight = sizeForRatio(r);
}

}  // namespace glyph
