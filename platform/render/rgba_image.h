// A picture in memory: 8-bit RGBA rows from the top, straight (not
// premultiplied) alpha. Pictures are resized here once, when they enter the
// texture cache, so drawing never has to filter them again.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(Rgba8, Rgba8) = default;
};

class RgbaImage {
 public:
  RgbaImage() = default;
  RgbaImage(int width, int height, Rgba8 fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  std::size_t byteSize() const { return pixels_.size() * sizeof(Rgba8); }

  Rgba8& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x]; }
  Rgba8 at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x]; }
  Rgba8* data() { return pixels_.data(); }
  const Rgba8* data() const { return pixels_.data(); }

  // A copy at another size, filtered with a cubic kernel that widens when
  // shrinking (so detail is averaged, not skipped) and weighted by alpha (so
  // transparent pixels lend no colour to the edges). A size below 1 gives an
  // empty image.
  RgbaImage resized(int width, int height) const;
  // The picture's shape at another size: white, with the alpha resized as
  // above. A quarter of the work, for silhouettes.
  RgbaImage resizedShape(int width, int height) const;
  // Only that alpha, one byte per pixel, rows from the top.
  std::vector<std::uint8_t> resizedAlpha(int width, int height) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba8> pixels_;
};

}  // namespace eng
