// A 2D affine transform (rotation, scale, translation), the world matrix of a
// scene object in the plane facing the viewer.
#pragma once

#include <cmath>
#include <numbers>

#include "platform/base/vec.h"

namespace eng {

constexpr float degToRad(float deg) { return deg * std::numbers::pi_v<float> / 180.0f; }
constexpr float radToDeg(float rad) { return rad * 180.0f / std::numbers::pi_v<float>; }

// | a c tx |
// | b d ty |
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 compose(Vec2 translation, float rotationDeg, Vec2 scale) {
    const float r = degToRad(rotationDeg);
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
  }

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr float determinant() const { return a * d - b * c; }

  // A degenerate transform (a zero scale) has no inverse; the identity is
  // answered so that callers never divide by zero.
  constexpr Affine2 inverse() const {
    const float det = determinant();
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  friend constexpr Affine2 operator*(const Affine2& l, const Affine2& r) {
    return {l.a * r.a + l.c * r.b,         l.b * r.a + l.d * r.b,         l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d,         l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
  }
};

}  // namespace eng
