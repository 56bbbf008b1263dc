// Knows whether the screen is notched (at least twice as high as wide), for
// layouts that want to leave room for the notch. It changes nothing itself.
#pragma once

#include "platform/scene/component.h"

namespace glyph {

class IOSScreenHeaderFix : public eng::ComponentOf<IOSScreenHeaderFix> {
 public:
  // Whole-number quotient of height by width (0 for an empty width) above 1.
  static bool isNotchScreen(int width, int height);
  // The same for the screen of this component's world; false without one.
  bool checkIfIosNotchScreen() const;
};

}  // namespace glyph
