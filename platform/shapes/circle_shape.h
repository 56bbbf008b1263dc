// A round collision shape. Under an uneven scale it stretches into an
// ellipse, as the picture under it does.
#pragma once

#include <cmath>

#include "platform/shapes/shape.h"

namespace eng {

class CircleShape : public ComponentOf<CircleShape, Shape> {
 public:
  CircleShape() = default;
  explicit CircleShape(float radius_, Vec2 offset_ = {}) : radius(radius_) { offset = offset_; }

  float radius = 0.5f;  // local units

 protected:
  bool containsLocal(Vec2 p) const override {
    const Vec2 d = p - offset;
    return dot(d, d) <= radius * radius;
  }
  Bounds boundsUnder(const Affine2& m) const override {
    // The image of a circle under m is an ellipse; these are its exact
    // half extents along the world axes.
    const float r = std::abs(radius);
    const Vec2 h{r * std::hypot(m.a, m.c), r * std::hypot(m.b, m.d)};
    const Vec2 c = m.apply(offset);
    return {c - h, c + h};
  }
};

}  // namespace eng
