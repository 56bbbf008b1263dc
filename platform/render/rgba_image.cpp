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

// For each destination pixel along one axis, the first source pixel it
// reads and the normalised weights of the `stride` pixels from there (the
// unused tail of a short run weighs 0).
struct Taps {
  int stride = 0;
  std::vector<int> first;
  std::vector<float> weights;
};

Taps makeTaps(int srcSize, int dstSize) {
  const float scale = static_cast<float>(dstSize) / static_cast<float>(srcSize);
  const float stretch = scale < 1 ? 1 / scale : 1;  // widen the kernel when shrinking
  const float support = 2 * stretch;
  Taps taps;
  // Every pixel whose centre lies within the support on either side: four
  // when enlarging, more when the kernel widens to shrink.
  taps.stride = std::min(srcSize, stretch == 1 ? 4 : static_cast<int>(std::ceil(2 * support)) + 1);
  taps.first.resize(static_cast<std::size_t>(dstSize));
  taps.weights.assign(static_cast<std::size_t>(dstSize) * static_cast<std::size_t>(taps.stride), 0.0f);
  for (int i = 0; i < dstSize; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) / scale;
    const int lo = std::clamp(stretch == 1 ? static_cast<int>(std::floor(centre - 0.5f)) - 1
                                           : static_cast<int>(std::ceil(centre - support - 0.5f)),
                              0, srcSize - taps.stride);
    float* w = &taps.weights[static_cast<std::size_t>(i) * static_cast<std::size_t>(taps.stride)];
    float sum = 0;
    for (int k = 0; k < taps.stride; ++k) {
      w[k] = cubic((static_cast<float>(lo + k) + 0.5f - centre) / stretch);
      sum += w[k];
    }
    if (sum != 0)
      for (int k = 0; k < taps.stride; ++k) w[k] /= sum;
    taps.first[static_cast<std::size_t>(i)] = lo;
  }
  return taps;
}

// min and max rather than clamp: they compile to branch-free instructions,
// and this runs for every channel of every pixel made.
// One line of premultiplied pixels resampled across. Taps is 0 for any
// stride; a fixed count lets the compiler unroll the common case.
template <std::size_t TapCount>
void resampleLine(const Taps& taps, const float* in, float* out, std::size_t width) {
  const std::size_t n = TapCount ? TapCount : static_cast<std::size_t>(taps.stride);
  for (std::size_t x = 0; x < width; ++x) {
    const float* w = &taps.weights[x * n];
    const float* p = in + static_cast<std::size_t>(taps.first[x]) * 4;
    float acc[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < n; ++k, p += 4)
      for (std::size_t c = 0; c < 4; ++c) acc[c] += w[k] * p[c];
    for (std::size_t c = 0; c < 4; ++c) out[x * 4 + c] = acc[c];
  }
}

// Clamped as an integer, which compiles to branch-free moves; this runs for
// every channel of every pixel made.
std::uint8_t toByte(float v) {
  const int i = static_cast<int>(v + 0.5f);
  return static_cast<std::uint8_t>(i < 0 ? 0 : i > 255 ? 255 : i);
}

}  // namespace

RgbaImage::RgbaImage(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

RgbaImage RgbaImage::resized(int width, int height) const {
  if (width < 1 || height < 1 || empty()) return {};
  if (width == width_ && height == height_) return *this;

  // Premultiplied floats, four per pixel, so that the passes below are plain
  // weighted sums the compiler can vectorise.
  const auto sw = static_cast<std::size_t>(width_), sh = static_cast<std::size_t>(height_);
  const auto dw = static_cast<std::size_t>(width), dh = static_cast<std::size_t>(height);
  std::vector<float> source(sw * sh * 4);
  for (std::size_t i = 0; i < sw * sh; ++i) {
    const Rgba8 p = pixels_[i];
    const float a = p.a;
    source[i * 4] = p.r * a;
    source[i * 4 + 1] = p.g * a;
    source[i * 4 + 2] = p.b * a;
    source[i * 4 + 3] = a;
  }

  // Row by row of the result: the source rows it needs weighted together
  // into one line of the source's width, then that line resampled across.
  // Both working lines stay in the fastest cache.
  const Taps tx = makeTaps(width_, width);
  const Taps ty = makeTaps(height_, height);
  const auto sx = static_cast<std::size_t>(tx.stride), sy = static_cast<std::size_t>(ty.stride);

  RgbaImage out(width, height);
  std::vector<float> down(sw * 4), across(dw * 4);
  for (std::size_t y = 0; y < dh; ++y) {
    std::fill(down.begin(), down.end(), 0.0f);
    for (std::size_t k = 0; k < sy; ++k) {
      const float w = ty.weights[y * sy + k];
      if (w == 0) continue;
      const float* row = &source[(static_cast<std::size_t>(ty.first[y]) + k) * sw * 4];
      for (std::size_t i = 0; i < sw * 4; ++i) down[i] += w * row[i];
    }
    if (sx == 4)
      resampleLine<4>(tx, down.data(), across.data(), dw);
    else
      resampleLine<0>(tx, down.data(), across.data(), dw);
    // Back to straight alpha; all but transparent is transparent.
    Rgba8* row = &out.pixels_[y * dw];
    for (std::size_t x = 0; x < dw; ++x) {
      const float* p = &across[x * 4];
      const float inv = p[3] > 0.5f ? 1 / p[3] : 0.0f;
      row[x] = {toByte(p[0] * inv), toByte(p[1] * inv), toByte(p[2] * inv), toByte(p[3] > 0.5f ? p[3] : 0.0f)};
    }
  }
  return out;
}

}  // namespace eng
