/*
 * Halves a sprite by splitting its region at the middle v, so 0.2 to 0.6 splits at 0.4, and
 * halving its height.
 */
#include "platform/gfx/sprite.h"

namespace eng {

Sprite Sprite::upperHalf() const {
  Sprite s = *this;
  s.region.v1 = region.v0 + (region.v1 - region.v0) * 0.5f;
  s.size.y = size.y * 0.5f;
  return s;
}

Sprite Sprite::lowerHalf() const {
  Sprite s = *this;
  s.region.v0 = region.v0 + (region.v1 - region.v0) * 0.5f;
  s.size.y = size.y * 0.5f;
  return s;
}

}  // namespace eng
