// Widens the game camera's view on screens taller than 16:9 so that the
// playing field keeps its authored width of about 7.5 world units. Applied
// once, when the scene starts.
#pragma once

#include "platform/scene/component.h"

namespace glyph {

class MainCameraAutoFix : public eng::ComponentOf<MainCameraAutoFix> {
 public:
  // The orthographic size the scene is authored with, for a 16:9 screen.
  static constexpr float kReferenceSize = 6.666667f;
  static constexpr float kReferenceRatio = 1.7777778f;
  static constexpr float kMinSize = 5.0f;
  static constexpr float kMaxSize = 9.6f;
  // Below this height-to-width ratio the scene's own size is kept.
  static constexpr float kMinRatio = 1.7f;

  // The size the camera takes on a screen of this height-to-width ratio;
  // only applied when the ratio is at least kMinRatio.
  static float sizeForRatio(float heightOverWidth);

  // Reads the screen and sets the main camera; start() does this.
  void apply();

 protected:
  void start() override { apply(); }
};

}  // namespace glyph
