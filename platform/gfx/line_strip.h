// Draws a polyline through world points with a width and a colour running
// from the start to the end.
#pragma once

#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/scene/component.h"

namespace eng {

class LineStrip : public ComponentOf<LineStrip> {
 public:
  std::vector<Vec3> points;  // world space; the point count is points.size()
  float width = 0.1f;        // world units
  Color startColor;
  Color endColor;
  int order = 0;

  void setPointCount(std::size_t n) { points.resize(n); }
  void setPoint(std::size_t i, Vec3 p) {
    if (i >= points.size()) points.resize(i + 1);
    points[i] = p;
  }
  bool visible() const { return isActiveAndEnabled() && points.size() >= 2; }
};

}  // namespace eng
