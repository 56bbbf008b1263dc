// A filled rectangle with rounded corners as a triangle fan, for interface
// panels and buttons; with texture coordinates spanning the rectangle so a
// picture can fill it.
#pragma once

#include "platform/render/mesh.h"

namespace eng {

// Target pixels, origin top-left, y down.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct RoundedRectStyle {
  float radius = 0;  // pixels; clamped to half the shorter side
  Color color;
  // Texture coordinates of the rectangle's corners, for a textured fill.
  Vec2 uvTopLeft{0, 0};
  Vec2 uvBottomRight{1, 1};
  float maxCornerStepDeg = 15;
};

// Appends to mesh; an empty rectangle adds nothing.
void appendRoundedRect(Mesh& mesh, const PixelRect& rect, const RoundedRectStyle& style);

}  // namespace eng
