#include "platform/render/rgba_image.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Catmull-Rom: sharp without ringing much, support of 2 source pixels.
float cubic(float x) {
  x = std::fabs(x);
  if (x < 1) return (1.5f * x - 2.5f) * x * x + 1;
  if (x < 2) return ((-0.5f * x + 2.5f) * x - 4) * x + 2;
  return 0;
}

// For each destination pixel along one axis, the source pixels it reads and
// their normalised weights.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // count[i] entries per pixel, from offset[i]
  std::vector<int> offset;
};

Taps makeTaps(int srcSize, int dstSize) {
  Taps taps;
  const float scale = static_cast<float>(dstSize) / static_cast<float>(srcSize);
  const float stretch = scale < 1 ? 1 / scale : 1;  // widen the kernel when shrinking
  const float support = 2 * stretch;
  for (int i = 0; i < dstSize; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) / scale;
    const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int hi = std::min(srcSize - 1, static_cast<int>(std::ceil(centre + support)));
    taps.first.push_back(lo);
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    float sum = 0;
    for (int s = lo; s <= hi; ++s) {
      const float w = cubic((static_cast<float>(s) + 0.5f - centre) / stretch);
      taps.weights.push_back(w);
      sum += w;
    }
    taps.count.push_back(hi - lo + 1);
    if (sum != 0)
      for (int k = 0; k <= hi - lo; ++k) taps.weights[static_cast<std::size_t>(taps.offset.back() + k)] /= sum;
  }
  return taps;
}

struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

RgbaImage::RgbaImage(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

RgbaImage RgbaImage::resized(int width, int height) const {
  if (width < 1 || height < 1 || empty()) return {};
  if (width == width_ && height == height_) return *this;

  // Horizontal pass into premultiplied floats, then vertical pass.
  const Taps tx = makeTaps(width_, width);
  const Taps ty = makeTaps(height_, height);
  std::vector<Premul> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width; ++x) {
      Premul acc;
      const auto base = static_cast<std::size_t>(tx.offset[static_cast<std::size_t>(x)]);
      for (int k = 0; k < tx.count[static_cast<std::size_t>(x)]; ++k) {
        const Rgba8 p = at(tx.first[static_cast<std::size_t>(x)] + k, y);
        const float w = tx.weights[base + static_cast<std::size_t>(k)];
        const float wa = w * p.a;
        acc.r += wa * p.r;
        acc.g += wa * p.g;
        acc.b += wa * p.b;
        acc.a += w * p.a;
      }
      rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = acc;
    }

  RgbaImage out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Premul acc;
      const auto base = static_cast<std::size_t>(ty.offset[static_cast<std::size_t>(y)]);
      for (int k = 0; k < ty.count[static_cast<std::size_t>(y)]; ++k) {
        const Premul& p =
            rows[static_cast<std::size_t>(ty.first[static_cast<std::size_t>(y)] + k) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)];
        const float w = ty.weights[base + static_cast<std::size_t>(k)];
        acc.r += w * p.r;
        acc.g += w * p.g;
        acc.b += w * p.b;
        acc.a += w * p.a;
      }
      Rgba8& o = out.at(x, y);
      if (acc.a <= 0.5f) {
        o = {};
        continue;
      }
      o = {toByte(acc.r / acc.a), toByte(acc.g / acc.a), toByte(acc.b / acc.a), toByte(acc.a)};
    }
  return out;
}

}  // namespace eng
