// An axis-aligned box in the world plane: what a collision shape covers, for
// the cheap overlap tests of drag-and-drop.
#pragma once

#include <algorithm>

#include "platform/base/vec.h"

namespace eng {

struct Bounds {
  Vec2 min;
  Vec2 max;

  static constexpr Bounds fromCenterSize(Vec2 center, Vec2 size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  // The smallest box around both corners, in whatever order they come.
  static constexpr Bounds around(Vec2 a, Vec2 b) {
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }

  constexpr Vec2 center() const { return (min + max) * 0.5f; }
  constexpr Vec2 size() const { return max - min; }
  constexpr Vec2 extents() const { return size() * 0.5f; }

  // Grows the box to take in p.
  constexpr void include(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }

  // Edges belong to the box.
  constexpr bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // Boxes that only touch along an edge or at a corner overlap: a tile laid
  // exactly against its target counts as dropped on it.
  constexpr bool intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }

  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace eng
