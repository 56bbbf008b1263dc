// Turns a polyline with a width and a start-to-end colour into triangles:
// one quad per segment and a fan on the outer side of every bend, so that
// thick lines keep a rounded, gap-free outline however sharply they turn.
#pragma once

#include <span>

#include "platform/render/mesh.h"

namespace eng {

struct PolylineStyle {
  float width = 1;  // pixels
  Color startColor;
  Color endColor;
  // Largest angle one triangle of a rounded bend may span; smaller is rounder.
  float maxJoinStepDeg = 20;
  // Longer segments are cut into pieces of at most this length (0: never).
  // A software rasteriser walks each triangle's bounding box, which for a
  // long diagonal quad is mostly empty.
  float maxPieceLength = 0;
};

// Appends to mesh. The colour runs along the length of the line, so a long
// segment takes most of the gradient. Repeated points are skipped; fewer than
// two distinct points, or no width, add nothing.
void appendPolyline(Mesh& mesh, std::span<const Vec2> points, const PolylineStyle& style);

}  // namespace eng
