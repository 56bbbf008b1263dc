// Shapes and rectangles painted in one colour straight into a frame in
// memory. Shadows, glows, highlights and silhouettes are such shapes: a
// white picture whose coverage alone matters. SDL blends a pre-tinted copy
// of them, and translucent rectangles such as a page's dimming, a pixel at a
// time through its general routines, which for large ones costs a good part
// of a frame or more; a shape knows where each of its rows is clear and
// where it is solid, so painting it skips the clear pixels and does the
// solid middle of a row at one opacity, four pixels at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/rgba_image.h"

struct SDL_Surface;
struct SDL_Rect;

namespace eng {

class CoverageShape {
 public:
  // Where a row is covered at all, [begin, end), and the longest run of
  // fully covered pixels within it, [solidBegin, solidEnd) (empty when
  // there is none).
  struct Row {
    int begin = 0, end = 0;
    int solidBegin = 0, solidEnd = 0;
  };

  CoverageShape() = default;
  // Coverage bytes, rows from the top; an empty shape if they do not fill
  // width x height.
  CoverageShape(std::vector<std::uint8_t> coverage, int width, int height);
  // The same over bytes kept elsewhere (a file read back), which the holder
  // keeps valid for as long as the shape lives.
  CoverageShape(std::span<const std::uint8_t> coverage, std::shared_ptr<const void> holder, int width, int height);

  bool empty() const { return rows_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const std::uint8_t> coverage() const { return coverage_; }
  const std::uint8_t* coverageRow(int y) const {
    return coverage_.data() + static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(width_);
  }
  const Row& row(int y) const { return rows_[static_cast<std::size_t>(y)]; }

 private:
  void findRows();

  std::shared_ptr<const void> holder_;
  std::span<const std::uint8_t> coverage_;
  std::vector<Row> rows_;
  int width_ = 0;
  int height_ = 0;
};

// Paints the part `from` of the shape with its top-left corner at (x, y) of
// the target, each pixel covered by the shape times the colour's alpha, over
// what is there. Clipped to the shape and to the target's clip rectangle;
// the target must be 32 bits per pixel with 8-bit channels, others are left
// alone.
void fillShape(SDL_Surface& target, const CoverageShape& shape, const SDL_Rect& from, int x, int y, Rgba8 color);
// The same with the part stretched over the rectangle `to`, the coverage
// sampled between the part's pixels (bilinear, within the part): for
// shapes whose size is changing, drawn from the nearest picture made.
void fillShapeScaled(SDL_Surface& target, const CoverageShape& shape, const SDL_Rect& from, const SDL_Rect& to,
                     Rgba8 color);
// The rectangle in the colour, over what is there; clipped the same way.
void fillRect(SDL_Surface& target, const SDL_Rect& rect, Rgba8 color);

}  // namespace eng
