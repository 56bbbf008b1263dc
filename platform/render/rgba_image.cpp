#include "platform/render/rgba_image.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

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
// One line of premultiplied pixels (Channels floats each) resampled
// across. TapCount is 0 for any stride; a fixed count lets the compiler
// unroll the common case.
template <std::size_t Channels, std::size_t TapCount>
void resampleLine(const Taps& taps, const float* in, float* out, std::size_t width) {
  const std::size_t n = TapCount ? TapCount : static_cast<std::size_t>(taps.stride);
  for (std::size_t x = 0; x < width; ++x) {
    const float* w = &taps.weights[x * n];
    const float* p = in + static_cast<std::size_t>(taps.first[x]) * Channels;
    float acc[Channels] = {};
    for (std::size_t k = 0; k < n; ++k, p += Channels)
      for (std::size_t c = 0; c < Channels; ++c) acc[c] += w[k] * p[c];
    for (std::size_t c = 0; c < Channels; ++c) out[x * Channels + c] = acc[c];
  }
}

std::uint8_t toByte(float v) {
  const int i = static_cast<int>(v + 0.5f);
  return static_cast<std::uint8_t>(i < 0 ? 0 : i > 255 ? 255 : i);
}

}  // namespace

RgbaImage::RgbaImage(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

namespace {

// Result pixels below which a picture is made on one thread: starting
// another costs about what this many pixels do.
constexpr std::size_t kPixelsPerPart = std::size_t{64} << 10;
constexpr unsigned kMostParts = 4;

// The two passes for Channels floats per pixel: row by row of the result,
// the source rows it needs are weighted together into one line of the
// source's width, then that line is resampled across; both working lines
// stay in the fastest cache. Each finished line goes to emit(y, line). A
// large result is made in bands of rows on a few threads at once; every row
// is computed the same way wherever it is made, so the pixels do not
// depend on how it was cut.
template <std::size_t Channels, class Emit>
void resample(const std::vector<float>& source, std::size_t sw, std::size_t sh, std::size_t dw, std::size_t dh,
              Emit&& emit) {
  const Taps tx = makeTaps(static_cast<int>(sw), static_cast<int>(dw));
  const Taps ty = makeTaps(static_cast<int>(sh), static_cast<int>(dh));
  const auto sx = static_cast<std::size_t>(tx.stride), sy = static_cast<std::size_t>(ty.stride);
  auto rows = [&](std::size_t from, std::size_t to) {
    std::vector<float> down(sw * Channels), across(dw * Channels);
    for (std::size_t y = from; y < to; ++y) {
      std::fill(down.begin(), down.end(), 0.0f);
      for (std::size_t k = 0; k < sy; ++k) {
        const float w = ty.weights[y * sy + k];
        if (w == 0) continue;
        const float* row = &source[(static_cast<std::size_t>(ty.first[y]) + k) * sw * Channels];
        for (std::size_t i = 0; i < sw * Channels; ++i) down[i] += w * row[i];
      }
      if (sx == 4)
        resampleLine<Channels, 4>(tx, down.data(), across.data(), dw);
      else
        resampleLine<Channels, 0>(tx, down.data(), across.data(), dw);
      emit(y, across.data());
    }
  };
  const std::size_t parts =
      std::min({dw * dh / kPixelsPerPart, static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency())),
                static_cast<std::size_t>(kMostParts), dh});
  if (parts <= 1) {
    rows(0, dh);
    return;
  }
  auto start = [&](std::size_t part) { return dh * part / parts; };
  std::size_t made = 1;  // parts given to helpers, after the first
  {
    std::vector<std::jthread> helpers;
    try {
      for (; made < parts; ++made) helpers.emplace_back(rows, start(made), start(made + 1));
    } catch (const std::system_error&) {
      // No more threads to be had: the rest is made here.
    }
    rows(0, start(1));
    rows(start(made), dh);
  }
}

}  // namespace

RgbaImage RgbaImage::resized(int width, int height) const {
  if (width < 1 || height < 1 || empty()) return {};
  if (width == width_ && height == height_) return *this;
  const auto sw = static_cast<std::size_t>(width_), sh = static_cast<std::size_t>(height_);
  const auto dw = static_cast<std::size_t>(width), dh = static_cast<std::size_t>(height);

  // Premultiplied floats, so that the passes are plain weighted sums.
  std::vector<float> source(sw * sh * 4);
  for (std::size_t i = 0; i < sw * sh; ++i) {
    const Rgba8 p = pixels_[i];
    const float a = p.a;
    source[i * 4] = p.r * a;
    source[i * 4 + 1] = p.g * a;
    source[i * 4 + 2] = p.b * a;
    source[i * 4 + 3] = a;
  }
  RgbaImage out(width, height);
  resample<4>(source, sw, sh, dw, dh, [&](std::size_t y, const float* line) {
    // Back to straight alpha. Most pixels of a picture are opaque or clear,
    // which spares them the division.
    Rgba8* row = &out.pixels_[y * dw];
    for (std::size_t x = 0; x < dw; ++x) {
      const float* p = &line[x * 4];
      if (p[3] <= 0.5f) {
        row[x] = {};
        continue;
      }
      const float inv = p[3] >= 254.5f ? 1.0f / 255.0f : 1 / p[3];
      row[x] = {toByte(p[0] * inv), toByte(p[1] * inv), toByte(p[2] * inv), toByte(p[3])};
    }
  });
  return out;
}

std::vector<std::uint8_t> RgbaImage::resizedAlpha(int width, int height) const {
  if (width < 1 || height < 1 || empty()) return {};
  const auto sw = static_cast<std::size_t>(width_), sh = static_cast<std::size_t>(height_);
  const auto dw = static_cast<std::size_t>(width), dh = static_cast<std::size_t>(height);
  std::vector<float> source(sw * sh);
  for (std::size_t i = 0; i < sw * sh; ++i) source[i] = pixels_[i].a;
  std::vector<std::uint8_t> out(dw * dh);
  resample<1>(source, sw, sh, dw, dh, [&](std::size_t y, const float* line) {
    std::uint8_t* row = &out[y * dw];
    for (std::size_t x = 0; x < dw; ++x) row[x] = line[x] <= 0.5f ? std::uint8_t{0} : toByte(line[x]);
  });
  return out;
}

RgbaImage RgbaImage::resizedShape(int width, int height) const {
  const std::vector<std::uint8_t> alpha = resizedAlpha(width, height);
  if (alpha.empty()) return {};
  RgbaImage out(width, height);
  for (std::size_t i = 0; i < alpha.size(); ++i) out.pixels_[i] = {255, 255, 255, alpha[i]};
  return out;
}

}  // namespace eng
