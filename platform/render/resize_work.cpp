#include "platform/render/resize_work.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Catmull-Rom: sharp without ringing much, support of 2 source pixels.
float cubic(float x) {
  x = std::fabs(x);
  if (x < 1) return (1.5f * x - 2.5f) * x * x + 1;
  if (x < 2) return ((-0.5f * x + 2.5f) * x - 4) * x + 2;
  return 0;
}

std::uint8_t toByte(float v) {
  const int i = static_cast<int>(v + 0.5f);
  return static_cast<std::uint8_t>(i < 0 ? 0 : i > 255 ? 255 : i);
}

}  // namespace

// For each destination pixel along one axis, the first source pixel it
// reads and the normalised weights of the `stride` pixels from there (the
// unused tail of a short run weighs 0).
ResizeWork::Taps ResizeWork::makeTaps(int srcSize, int dstSize) {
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

ResizeWork::ResizeWork(const RgbaImage& source, int width, int height, Result result)
    : source_(&source), result_(result) {
  if (width < 1 || height < 1 || source.empty()) return;
  width_ = width;
  height_ = height;
  const auto sw = static_cast<std::size_t>(source.width()), sh = static_cast<std::size_t>(source.height());
  const Rgba8* pixels = source.data();
  if (result == Result::Alpha) {
    alpha_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    floats_.resize(sw * sh);
    for (std::size_t i = 0; i < sw * sh; ++i) floats_[i] = pixels[i].a;
  } else {
    image_ = RgbaImage(width, height);
    copies_ = width == source.width() && height == source.height();
    if (copies_) return;
    floats_.resize(sw * sh * 4);
    for (std::size_t i = 0; i < sw * sh; ++i) {
      const Rgba8 p = pixels[i];
      const float a = p.a;
      floats_[i * 4] = p.r * a;
      floats_[i * 4 + 1] = p.g * a;
      floats_[i * 4 + 2] = p.b * a;
      floats_[i * 4 + 3] = a;
    }
  }
  tx_ = makeTaps(source.width(), width);
  ty_ = makeTaps(source.height(), height);
}

namespace {

// One line of Channels floats a pixel resampled across. TapCount is 0 for
// any stride; a fixed count lets the compiler unroll the common case.
template <std::size_t Channels, std::size_t TapCount>
void resampleLine(const std::vector<int>& first, const std::vector<float>& weights, std::size_t stride, const float* in,
                  float* out, std::size_t width) {
  const std::size_t n = TapCount ? TapCount : stride;
  for (std::size_t x = 0; x < width; ++x) {
    const float* w = &weights[x * n];
    const float* p = in + static_cast<std::size_t>(first[x]) * Channels;
    float acc[Channels] = {};
    for (std::size_t k = 0; k < n; ++k, p += Channels)
      for (std::size_t c = 0; c < Channels; ++c) acc[c] += w[k] * p[c];
    for (std::size_t c = 0; c < Channels; ++c) out[x * Channels + c] = acc[c];
  }
}

}  // namespace

// Row by row of the result, the source rows it needs are weighted together
// into one line of the source's width, then that line is resampled across;
// both working lines stay in the fastest cache.
template <std::size_t Channels>
void ResizeWork::resampleRows(int from, int to) {
  const auto sw = static_cast<std::size_t>(source_->width()), dw = static_cast<std::size_t>(width_);
  const auto sx = static_cast<std::size_t>(tx_.stride), sy = static_cast<std::size_t>(ty_.stride);
  std::vector<float> down(sw * Channels), across(dw * Channels);
  for (auto y = static_cast<std::size_t>(from); y < static_cast<std::size_t>(to); ++y) {
    std::fill(down.begin(), down.end(), 0.0f);
    for (std::size_t k = 0; k < sy; ++k) {
      const float w = ty_.weights[y * sy + k];
      if (w == 0) continue;
      const float* row = &floats_[(static_cast<std::size_t>(ty_.first[y]) + k) * sw * Channels];
      for (std::size_t i = 0; i < sw * Channels; ++i) down[i] += w * row[i];
    }
    if (sx == 4)
      resampleLine<Channels, 4>(tx_.first, tx_.weights, sx, down.data(), across.data(), dw);
    else
      resampleLine<Channels, 0>(tx_.first, tx_.weights, sx, down.data(), across.data(), dw);
    const float* line = across.data();
    if constexpr (Channels == 1) {
      std::uint8_t* out = &alpha_[y * dw];
      for (std::size_t x = 0; x < dw; ++x) out[x] = line[x] <= 0.5f ? std::uint8_t{0} : toByte(line[x]);
    } else {
      // Back to straight alpha. Most pixels of a picture are opaque or
      // clear, which spares them the division.
      Rgba8* out = &image_.at(0, static_cast<int>(y));
      for (std::size_t x = 0; x < dw; ++x) {
        const float* p = &line[x * 4];
        if (p[3] <= 0.5f) {
          out[x] = {};
          continue;
        }
        const float inv = p[3] >= 254.5f ? 1.0f / 255.0f : 1 / p[3];
        out[x] = {toByte(p[0] * inv), toByte(p[1] * inv), toByte(p[2] * inv), toByte(p[3])};
      }
    }
  }
}

void ResizeWork::makeRows(int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, height_);
  if (from >= to) return;
  if (copies_) {
    const auto rowBytes = static_cast<std::size_t>(width_) * sizeof(Rgba8);
    const std::size_t at = static_cast<std::size_t>(from) * static_cast<std::size_t>(width_);
    std::memcpy(image_.data() + at, source_->data() + at, rowBytes * static_cast<std::size_t>(to - from));
    return;
  }
  if (result_ == Result::Alpha)
    resampleRows<1>(from, to);
  else
    resampleRows<4>(from, to);
}

RgbaImage ResizeWork::takeImage() { return std::move(image_); }

std::vector<std::uint8_t> ResizeWork::takeAlpha() { return std::move(alpha_); }

}  // namespace eng
