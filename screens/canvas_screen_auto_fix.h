// Scales the interface canvas on its object from the reference phone screen
// of 1080 x 1920 pixels to the real one, so that the whole layout stays on
// screen. Applied once, when the scene starts.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace glyph {

class CanvasScreenAutoFix : public eng::ComponentOf<CanvasScreenAutoFix> {
 public:
  static constexpr float DEPEND_W = 1080;
  static constexpr float DEPEND_H = 1920;

  // The first component that started; null before any did or once it is gone.
  static CanvasScreenAutoFix* instance() { return instance_.get(); }

  // The factor chosen at start: 1 on the reference screen.
  float scaleRatio = 1;

  // The factor for a screen of this many pixels.
  static float ratioFor(int width, int height);

  // Reads the screen and sets the canvas; start() does this.
  void apply();

 protected:
  void start() override;

 private:
  inline static eng::Weak<CanvasScreenAutoFix> instance_;
};

}  // namespace glyph
