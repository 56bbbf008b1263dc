// Prints the tap region of a picture part for a tap level's scene file: the
// outline of an emoji as it is drawn on a sprite of the given size, as the
// points of a PolygonShape in the part's local units.
//
//   part_outline 🎩 1.6            a square sprite 1.6 units wide
//   part_outline 🔺 3.8 2.0 8      a stretched sprite, at most 8 points
//
// The outline is the convex hull of the emoji's opaque pixels, thinned to
// the wanted number of points by dropping the corners that matter least.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/vec.h"
#include "platform/render/font_library.h"
#include "platform/render/sdl_session.h"
#include "platform/render/sdl_surface.h"

namespace {

constexpr int kOpaque = 128;
constexpr std::size_t kDefaultPoints = 10;

struct Mask {
  int side = 0;                    // the bitmap centred on a square, as sprites draw it
  std::vector<eng::Vec2> corners;  // pixel corners of the opaque pixels' rows, y down
};

std::optional<Mask> emojiMask(const std::string& emoji, eng::Log& log) {
  eng::FontLibrary fonts(eng::FontFiles::systemDefaults(), log);
  TTF_Font* font = fonts.emoji();
  if (!font) return std::nullopt;
  eng::SurfacePtr glyph(TTF_RenderUTF8_Blended(font, emoji.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!glyph) return std::nullopt;
  const auto pixels = eng::imageFromSurface(*glyph);
  if (!pixels) return std::nullopt;
  Mask mask;
  mask.side = std::max(pixels->width(), pixels->height());
  const float ox = static_cast<float>((mask.side - pixels->width()) / 2);
  const float oy = static_cast<float>((mask.side - pixels->height()) / 2);
  // The hull only needs the outermost opaque pixels of each row.
  for (int y = 0; y < pixels->height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < pixels->width(); ++x)
      if (pixels->at(x, y).a >= kOpaque) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    const float top = oy + static_cast<float>(y), bottom = top + 1;
    const float left = ox + static_cast<float>(first), right = ox + static_cast<float>(last) + 1;
    mask.corners.insert(mask.corners.end(), {{left, top}, {left, bottom}, {right, top}, {right, bottom}});
  }
  return mask;
}

// Andrew's monotone chain; counter-clockwise in a y-up frame once flipped.
std::vector<eng::Vec2> convexHull(std::vector<eng::Vec2> points) {
  std::sort(points.begin(), points.end(),
            [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  std::vector<eng::Vec2> hull(2 * points.size());
  std::size_t k = 0;
  for (const eng::Vec2 p : points) {
    while (k >= 2 && eng::cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && eng::cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// Drops, one at a time, the corner whose triangle with its neighbours is the
// smallest, so the outline keeps its shape with fewer points.
void thin(std::vector<eng::Vec2>& outline, std::size_t wanted) {
  while (outline.size() > wanted && outline.size() > 3) {
    std::size_t best = 0;
    float smallest = INFINITY;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const eng::Vec2 a = outline[(i + outline.size() - 1) % outline.size()];
      const eng::Vec2 b = outline[i];
      const eng::Vec2 c = outline[(i + 1) % outline.size()];
      const float area = std::abs(eng::cross(b - a, c - a));
      if (area < smallest) {
        smallest = area;
        best = i;
      }
    }
    outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(best));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: part_outline <emoji> <width> [height] [points]\n");
    return 2;
  }
  const std::string emoji = argv[1];
  const float width = std::strtof(argv[2], nullptr);
  const float height = argc > 3 ? std::strtof(argv[3], nullptr) : width;
  const std::size_t points = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : kDefaultPoints;

  eng::Log log;
  auto session = eng::SdlSession::open(eng::SdlSession::Video::Off, log);
  if (!session) return 1;
  const auto mask = emojiMask(emoji, log);
  if (!mask || mask->corners.empty()) {
    std::fprintf(stderr, "part_outline: '%s' draws nothing\n", emoji.c_str());
    return 1;
  }
  std::vector<eng::Vec2> outline = convexHull(mask->corners);
  thin(outline, points);

  // Pixels (y down, over the square) to the sprite's local units (y up,
  // centred on the object).
  const float side = static_cast<float>(mask->side);
  std::printf("[");
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const float x = (outline[i].x / side - 0.5f) * width;
    const float y = (0.5f - outline[i].y / side) * height;
    std::printf("%s[%.2f, %.2f]", i ? ", " : "", static_cast<double>(x), static_cast<double>(y));
  }
  std::printf("]\n");
  return 0;
}
