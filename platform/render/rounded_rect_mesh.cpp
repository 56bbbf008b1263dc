/*
 * Builds the rectangle as triangles around one central hub vertex, walking the rim corner by
 * corner and joining each new point to the one before it. A last triangle ties the final rim point
 * back to the first, which closes the outline.
 */
#include "platform/render/rounded_rect_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

void appendRoundedRect(Mesh& mesh, const PixelRect& rect, const RoundedRectStyle& style) {
  // Written as negations so that a NaN size is turned away too; uvOf divides by both sizes.
  if (!(rect.w > 0) || !(rect.h > 0)) return;
  const float radius = std::clamp(style.radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  auto uvOf = [&](Vec2 p) {
    const float tx = (p.x - rect.x) / rect.w, ty = (p.y - rect.y) / rect.h;
    return Vec2{lerp(style.uvTopLeft.x, style.uvBottomRight.x, tx), lerp(style.uvTopLeft.y, style.uvBottomRight.y, ty)};
  };
  auto add = [&](Vec2 p) { return mesh.addVertex(p, style.color, uvOf(p)); };

  const Vec2 centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  const int hub = add(centre);
  // At the default 15 degrees this gives 90 / 15 = 6 steps, so 7 points per corner and 28
  // triangles in all; a zero radius gives 4.
  const int steps =
      radius > 0 ? std::max(1, static_cast<int>(std::ceil(90.0f / std::max(1.0f, style.maxCornerStepDeg)))) : 0;
  // Corners clockwise on screen from the top-left; each arc runs from the
  // angle given here through a quarter turn (y grows downwards).
  struct Corner {
    Vec2 centre;
    float startDeg;
  };
  const Corner corners[4] = {{{rect.x + radius, rect.y + radius}, 180},
                             {{rect.x + rect.w - radius, rect.y + radius}, 270},
                             {{rect.x + rect.w - radius, rect.y + rect.h - radius}, 0},
                             {{rect.x + radius, rect.y + rect.h - radius}, 90}};
  int first = -1, previous = -1;
  for (const Corner& corner : corners) {
    for (int i = 0; i <= steps; ++i) {
      // With no steps the divisor would be 0, hence the floor of 1.
      const float deg = corner.startDeg + 90.0f * static_cast<float>(i) / static_cast<float>(std::max(1, steps));
      const float rad = deg * std::numbers::pi_v<float> / 180.0f;
      const int v = add(corner.centre + Vec2{std::cos(rad), std::sin(rad)} * radius);
      if (previous >= 0) mesh.addTriangle(hub, previous, v);
      if (first < 0) first = v;
      previous = v;
      if (radius <= 0) break;  // a square corner is one point
    }
  }
  mesh.addTriangle(hub, previous, first);
}

}  // namespace eng
