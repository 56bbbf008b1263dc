#include "levels/tap_points.h"

#include <algorithm>

#include "levels/draw_level.h"
#include "platform/scene/scene_object.h"
#include "platform/shapes/polygon_shape.h"

namespace glyph {

namespace {

// The regions are searched on a grid of this many steps across their box.
constexpr int kGrid = 12;
// How far under the picture's box the last resort for a blank point lies,
// in world units.
constexpr float kBelow = 0.5f;

eng::Vec2 gridPoint(const eng::Bounds& box, int gx, int gy) {
  return {eng::lerp(box.min.x, box.max.x, static_cast<float>(gx) / kGrid),
          eng::lerp(box.min.y, box.max.y, static_cast<float>(gy) / kGrid)};
}

}  // namespace

TapPoints tapPoints(const eng::SceneObject& picture) {
  TapPoints points;
  std::vector<const eng::PolygonShape*> missing;
  picture.forEachChild([&](const eng::SceneObject& part) {
    const auto* outline = part.get<eng::PolygonShape>();
    const bool isMissing = !part.destroyed() && !DrawLevel::isDrawn(part);
    missing.push_back(isMissing && outline && outline->enabled() ? outline : nullptr);
  });
  auto insideOther = [&](eng::Vec2 p, const eng::PolygonShape* own) {
    return std::ranges::any_of(missing,
                               [&](const eng::PolygonShape* s) { return s && s != own && s->containsPoint(p); });
  };
  // The grid point nearest the middle of the region's box that lies inside
  // it and inside no other missing part.
  for (const eng::PolygonShape* outline : missing) {
    std::optional<eng::Vec2>& best = points.parts.emplace_back();
    if (!outline) continue;
    const eng::Bounds box = outline->worldBounds();
    float bestDistance = 0;
    for (int gx = 0; gx <= kGrid; ++gx)
      for (int gy = 0; gy <= kGrid; ++gy) {
        const eng::Vec2 p = gridPoint(box, gx, gy);
        if (!outline->containsPoint(p) || insideOther(p, outline)) continue;
        const float d = eng::distance(p, box.center());
        if (!best || d < bestDistance) {
          best = p;
          bestDistance = d;
        }
      }
  }
  // Somewhere on the picture where nothing is missing: its first part, its
  // middle, a point of its box outside every missing region, or just below
  // it. The missing parts often cover the first two.
  std::vector<eng::Vec2> candidates;
  if (picture.childCount() > 0) candidates.push_back(picture.child(0).worldPosition().xy());
  candidates.push_back(picture.worldPosition().xy());
  std::optional<eng::Bounds> whole;
  picture.forEachChild([&](const eng::SceneObject& part) {
    const auto* outline = part.get<eng::PolygonShape>();
    if (!outline) return;
    const eng::Bounds box = outline->worldBounds();
    if (!whole) whole = box;
    whole->include(box.min);
    whole->include(box.max);
  });
  if (whole) {
    for (int gy = kGrid; gy >= 0; --gy)
      for (int gx = 0; gx <= kGrid; ++gx) candidates.push_back(gridPoint(*whole, gx, gy));
    candidates.push_back({whole->center().x, whole->min.y - kBelow});
  }
  for (const eng::Vec2 p : candidates)
    if (!insideOther(p, nullptr)) {
      points.blank = p;
      break;
    }
  return points;
}

}  // namespace glyph
