#include "platform/render/polyline_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace eng {

namespace {

// Points closer than this are one point: their direction is noise.
constexpr float kSamePoint = 1e-3f;
// However long a segment, it is cut into no more pieces than this.
constexpr int kMaxPieces = 1024;

Vec2 normalized(Vec2 v) {
  const float len = length(v);
  return len > 0 ? v * (1.0f / len) : Vec2{};
}

Vec2 leftNormal(Vec2 dir) { return {-dir.y, dir.x}; }

// The outer side of a bend from direction d0 into d1 is away from the turn.
void appendJoin(Mesh& mesh, Vec2 centre, Vec2 d0, Vec2 d1, float halfWidth, Color color, float maxStepRad) {
  const float turn = cross(d0, d1);
  const float cosAngle = std::clamp(dot(d0, d1), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  if (angle < 1e-4f) return;  // straight on: the quads already meet
  // Turning left (positive cross product) opens the right side, and back.
  const float side = turn >= 0 ? -1.0f : 1.0f;
  const Vec2 from = leftNormal(d0) * side;
  const float startAngle = std::atan2(from.y, from.x);
  // Sweep from the outer normal of the first segment to that of the second,
  // the short way round, which is the turn's own sense.
  const float sweep = angle * (turn >= 0 ? 1.0f : -1.0f);
  const int steps = std::max(1, static_cast<int>(std::ceil(angle / maxStepRad)));

  const int hub = mesh.addVertex(centre, color);
  int previous = mesh.addVertex(centre + from * halfWidth, color);
  for (int i = 1; i <= steps; ++i) {
    const float a = startAngle + sweep * static_cast<float>(i) / static_cast<float>(steps);
    const int next = mesh.addVertex(centre + Vec2{std::cos(a), std::sin(a)} * halfWidth, color);
    mesh.addTriangle(hub, previous, next);
    previous = next;
  }
}

}  // namespace

void appendPolyline(Mesh& mesh, std::span<const Vec2> points, const PolylineStyle& style) {
  if (!(style.width > 0)) return;
  std::vector<Vec2> pts;
  pts.reserve(points.size());
  for (Vec2 p : points)
    if (pts.empty() || distance(pts.back(), p) > kSamePoint) pts.push_back(p);
  if (pts.size() < 2) return;

  std::vector<float> along(pts.size(), 0.0f);
  for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + distance(pts[i - 1], pts[i]);
  const float total = along.back();
  auto colorAt = [&](std::size_t i) { return lerp(style.startColor, style.endColor, along[i] / total); };

  const float halfWidth = style.width * 0.5f;
  const float maxStepRad = std::max(1.0f, style.maxJoinStepDeg) * std::numbers::pi_v<float> / 180.0f;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vec2 dir = normalized(pts[i + 1] - pts[i]);
    const Vec2 offset = leftNormal(dir) * halfWidth;
    const float segment = along[i + 1] - along[i];
    const int pieces = style.maxPieceLength > 0
                           ? std::clamp(static_cast<int>(std::ceil(segment / style.maxPieceLength)), 1, kMaxPieces)
                           : 1;
    int left = -1, right = -1;
    for (int k = 0; k <= pieces; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(pieces);
      const Vec2 p = pts[i] + (pts[i + 1] - pts[i]) * t;
      const Color c = lerp(style.startColor, style.endColor, (along[i] + segment * t) / total);
      const int l = mesh.addVertex(p + offset, c);
      const int r = mesh.addVertex(p - offset, c);
      if (k > 0) {
        mesh.addTriangle(left, right, r);
        mesh.addTriangle(left, r, l);
      }
      left = l;
      right = r;
    }
    const Color c1 = colorAt(i + 1);
    if (i + 2 < pts.size())
      appendJoin(mesh, pts[i + 1], dir, normalized(pts[i + 2] - pts[i + 1]), halfWidth, c1, maxStepRad);
  }
}

}  // namespace eng
