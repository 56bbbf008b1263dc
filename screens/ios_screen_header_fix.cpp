/*
 * Tests the screen's shape by whole-number division: 1080 x 1920 gives 1 and is not notched, 1080
 * x 2160 gives 2 and is.
 */
#include "screens/ios_screen_header_fix.h"

#include "platform/input/screen.h"
#include "platform/scene/world.h"

namespace glyph {

bool IOSScreenHeaderFix::isNotchScreen(int width, int height) {
  const int quotient = width == 0 ? 0 : height / width;
  return quotient > 1;
}

bool IOSScreenHeaderFix::checkIfIosNotchScreen() const {
  if (!world()) return false;
  const eng::Screen& screen = services().get<eng::Screen>();
  return isNotchScreen(screen.width(), screen.height());
}

}  // namespace glyph
