// The one pointer the game reads: its three phases for the current frame and
// its position in screen pixels.
#pragma once

#include "platform/base/vec.h"

namespace eng {

// Engine screen space: pixels, origin at the bottom-left corner of the
// screen, y growing upwards (the window's top-left events are converted).
struct PointerState {
  bool pressed = false;   // went down this frame
  bool held = false;      // is down this frame (also on the pressed frame)
  bool released = false;  // went up this frame
  Vec2 position;          // last known position, also while up
};

}  // namespace eng
