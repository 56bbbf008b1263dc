// A rectangular collision shape, the kind every tile carries.
#pragma once

#include <cmath>

#include "platform/shapes/shape.h"

namespace eng {

class BoxShape : public ComponentOf<BoxShape, Shape> {
 public:
  BoxShape() = default;
  explicit BoxShape(Vec2 size_, Vec2 offset_ = {}) : size(size_) { offset = offset_; }

  Vec2 size{1, 1};  // full width and height in local units

 protected:
  bool containsLocal(Vec2 p) const override {
    return std::abs(p.x - offset.x) <= std::abs(size.x) * 0.5f && std::abs(p.y - offset.y) <= std::abs(size.y) * 0.5f;
  }
  Bounds boundsUnder(const Affine2& m) const override {
    const Vec2 h{std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f};
    Bounds b = Bounds::around(m.apply(offset - h), m.apply(offset + h));
    b.include(m.apply({offset.x - h.x, offset.y + h.y}));
    b.include(m.apply({offset.x + h.x, offset.y - h.y}));
    return b;
  }
};

}  // namespace eng
