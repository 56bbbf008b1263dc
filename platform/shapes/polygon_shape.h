// A collision shape along a closed outline, for parts of a picture that are
// neither boxes nor circles. Concave outlines work.
#pragma once

#include <vector>

#include "platform/shapes/shape.h"

namespace eng {

class PolygonShape : public ComponentOf<PolygonShape, Shape> {
 public:
  PolygonShape() = default;
  explicit PolygonShape(std::vector<Vec2> points_, Vec2 offset_ = {}) : points(std::move(points_)) { offset = offset_; }

  // The outline in local units relative to offset, in either winding; the
  // last point joins the first. Fewer than three points enclose nothing. A
  // self-crossing outline is filled by the even-odd rule.
  std::vector<Vec2> points;

 protected:
  bool containsLocal(Vec2 local) const override;
  Bounds boundsUnder(const Affine2& toWorld) const override;
};

}  // namespace eng
