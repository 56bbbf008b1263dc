// An axis-aligned rectangle given by its lower-left and upper-right corners,
// in UI units or screen pixels depending on who holds it.
#pragma once

#include "platform/base/vec.h"

namespace eng {

struct UiBounds {
  Vec2 min;
  Vec2 max;

  constexpr float width() const { return max.x - min.x; }
  constexpr float height() const { return max.y - min.y; }
  constexpr Vec2 size() const { return max - min; }
  constexpr Vec2 center() const { return (min + max) * 0.5f; }
  // Half-open, so two rects sharing an edge never both claim a point on it;
  // a rect of negative size contains nothing.
  constexpr bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }

  friend constexpr bool operator==(const UiBounds&, const UiBounds&) = default;
};

}  // namespace eng
