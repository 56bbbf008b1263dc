// Interface effects of the toolkit. FlyDiamond is a reward burst: copies of a
// diamond icon appear, bob, fly to a counter and report the amount added one
// icon at a time.
#pragma once

#include <functional>

namespace eng {
class SceneObject;
class UiRect;
}  // namespace eng

namespace glyph {

class UIUtils {
 public:
  static constexpr float kSpreadX = 200;  // icons appear within +-kSpreadX, +-kSpreadY of the canvas's
  static constexpr float kSpreadY = 50;   // anchor point
  static constexpr float kFadeDelay = 0.5f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kStagger = 0.05f;  // per icon, of the fade and of the bobbing
  static constexpr float kTurnSeconds = 2.0f;
  static constexpr float kBobDistance = 100;
  static constexpr float kBobSeconds = 0.5f;
  static constexpr float kFlySeconds = 0.7f;

  // Runs the effect once. diamond is the icon's template: an interface
  // element (a UI rect) with an image on itself or below it; the copies are
  // made in the canvas of target and fly to target's anchored position. Each
  // arrival tells stepCallback (which may be empty) its share of
  // propertyAddCnt, the last arrival the remainder, so the shares add up to
  // propertyAddCnt exactly; completeCallback follows the last one. With no
  // icons nothing is made and nothing is called.
  static void FlyDiamond(const eng::SceneObject& diamond, eng::UiRect& target, int instanceCnt, int propertyAddCnt,
                         std::function<void(int)> stepCallback, std::function<void()> completeCallback);
};

}  // namespace glyph
