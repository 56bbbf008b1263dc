/*
 * Finds and frees lines by looking at their points alone, so no separate list of used lines has to
 * be kept in step; entries whose line is gone are skipped.
 */
#include "levels/line_pool.h"

#include <algorithm>
#include <cstdio>

namespace glyph::line_pool {

bool samePlace(eng::Vec3 a, eng::Vec3 b) {
  const eng::Vec3 d = a - b;
  // Comparing squares avoids a root: 1e-10 stands for a distance of 0.00001.
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

eng::LineStrip* firstFree(const LinePool& lines) {
  for (const auto& weak : lines)
    if (eng::LineStrip* line = weak.get(); line && line->points.empty()) return line;
  return nullptr;
}

bool freeLineAt(const LinePool& lines, eng::Vec3 point) {
  for (const auto& weak : lines) {
    eng::LineStrip* line = weak.get();
    if (!line) continue;
    const bool has =
        std::any_of(line->points.begin(), line->points.end(), [point](eng::Vec3 p) { return samePlace(p, point); });
    if (has) {
      // Having no points is what marks a line as free, so firstFree can hand it out again.
      line->setPointCount(0);
      return true;
    }
  }
  return false;
}

eng::LineStrip* lineThrough(const LinePool& lines, std::span<const eng::Vec3> points) {
  for (const auto& weak : lines) {
    eng::LineStrip* line = weak.get();
    if (!line) continue;
    const bool all = std::all_of(points.begin(), points.end(), [line](eng::Vec3 wanted) {
      // Uses == rather than samePlace, so nearly equal points do not match. An empty list matches
      // the first live line.
      return std::find(line->points.begin(), line->points.end(), wanted) != line->points.end();
    });
    if (all) return line;
  }
  return nullptr;
}

std::string describe(eng::Vec3 point) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(point.x), static_cast<double>(point.y),
                static_cast<double>(point.z));
  return text;
}

}  // namespace glyph::line_pool
