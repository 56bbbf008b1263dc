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

// The loops below are written in blocks of a fixed width over pointers
// that cannot alias, which compilers turn into vector instructions without
// being asked; each value is still computed with the same operations in
// the same order as one at a time, so the pixels do not change.
constexpr std::size_t kBlock = 8;
// Pixels per vector of floats.
constexpr std::size_t kLanes = 4;

// A pixel as the 32-bit ARGB word frames are made of, in this machine's order.
void storeArgb(std::uint8_t* out, Rgba8 c) {
  const std::uint32_t word =
      (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
  std::memcpy(out, &word, sizeof word);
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
  const std::size_t made = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (result == Result::Rgba)
    image_ = RgbaImage(width, height);
  else
    bytes_.resize(result == Result::Alpha ? made : made * 4);
  copies_ = result != Result::Alpha && width == source.width() && height == source.height();
  if (copies_) return;
  floats_.resize(result == Result::Alpha ? sw * sh : sw * sh * 4);
  if (result == Result::Alpha) {
    for (std::size_t i = 0; i < sw * sh; ++i) floats_[i] = pixels[i].a;
  } else {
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
  if (result == Result::Alpha && tx_.stride == 4) {
    // Laid out for resampleCoverageLine: whole blocks by tap, the rest as
    // they are.
    const auto w = static_cast<std::size_t>(width), whole = w / kLanes * kLanes;
    blockedWeights_ = tx_.weights;
    for (std::size_t x = 0; x < whole; ++x)
      for (std::size_t k = 0; k < 4; ++k)
        blockedWeights_[(x / kLanes) * kLanes * 4 + k * kLanes + x % kLanes] = tx_.weights[x * 4 + k];
  }
}

namespace {

// sum += w * row, n floats.
void addScaled(float* __restrict sum, const float* __restrict row, float w, std::size_t n) {
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock)
    for (std::size_t j = 0; j < kBlock; ++j) sum[i + j] += w * row[i + j];
  for (; i < n; ++i) sum[i] += w * row[i];
}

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

// Four floats (or ints) side by side, as the processor's vector registers
// hold them; an operation on one is done on each of its lanes.
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

// The same for one channel and four taps, four pixels at a time: the taps'
// values are gathered, then weighted together side by side. `across` holds
// the weights by four pixels, then tap, then pixel.
void resampleCoverageLine(const std::vector<int>& first, const std::vector<float>& across, const float* in, float* out,
                          std::size_t width) {
  std::size_t x = 0;
  for (; x + kLanes <= width; x += kLanes) {
    const float* p0 = in + first[x];
    const float* p1 = in + first[x + 1];
    const float* p2 = in + first[x + 2];
    const float* p3 = in + first[x + 3];
    Floats4 acc = {0, 0, 0, 0};
    for (std::size_t k = 0; k < 4; ++k) {
      Floats4 w;
      std::memcpy(&w, &across[x * 4 + k * kLanes], sizeof w);
      const Floats4 taps = {p0[k], p1[k], p2[k], p3[k]};
      acc += w * taps;
    }
    std::memcpy(out + x, &acc, sizeof acc);
  }
  for (; x < width; ++x) {
    const float* p = in + first[x];
    float acc = 0;
    for (std::size_t k = 0; k < 4; ++k) acc += across[x * 4 + k] * p[k];
    out[x] = acc;
  }
}

// A coverage byte: nothing at or below half a level, else rounded and
// clamped; four at a time without a branch.
std::uint8_t coverageByte(float v) { return v <= 0.5f ? std::uint8_t{0} : toByte(v); }

void toCoverage(const float* line, std::uint8_t* out, std::size_t width) {
  std::size_t x = 0;
  const Ints4 none = {0, 0, 0, 0}, full = {255, 255, 255, 255};
  for (; x + kLanes <= width; x += kLanes) {
    Floats4 v;
    std::memcpy(&v, line + x, sizeof v);
    Ints4 i = __builtin_convertvector(v + 0.5f, Ints4);
    i = i < none ? none : i;
    i = i > full ? full : i;
    i = v <= 0.5f ? none : i;
    for (std::size_t j = 0; j < kLanes; ++j) out[x + j] = static_cast<std::uint8_t>(i[j]);
  }
  for (; x < width; ++x) out[x] = coverageByte(line[x]);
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
      addScaled(down.data(), &floats_[(static_cast<std::size_t>(ty_.first[y]) + k) * sw * Channels], w, sw * Channels);
    }
    if (Channels == 1 && sx == 4)
      resampleCoverageLine(tx_.first, blockedWeights_, down.data(), across.data(), dw);
    else if (sx == 4)
      resampleLine<Channels, 4>(tx_.first, tx_.weights, sx, down.data(), across.data(), dw);
    else
      resampleLine<Channels, 0>(tx_.first, tx_.weights, sx, down.data(), across.data(), dw);
    const float* line = across.data();
    if constexpr (Channels == 1) {
      toCoverage(line, bytes_.data() + y * dw, dw);
    } else {
      // Back to straight alpha. Most pixels of a picture are opaque or
      // clear, which spares them the division.
      const auto straight = [&](auto&& put) {
        for (std::size_t x = 0; x < dw; ++x) {
          const float* p = &line[x * 4];
          if (p[3] <= 0.5f) {
            put(x, Rgba8{});
            continue;
          }
          const float inv = p[3] >= 254.5f ? 1.0f / 255.0f : 1 / p[3];
          put(x, Rgba8{toByte(p[0] * inv), toByte(p[1] * inv), toByte(p[2] * inv), toByte(p[3])});
        }
      };
      if (result_ == Result::Rgba) {
        Rgba8* out = &image_.at(0, static_cast<int>(y));
        straight([out](std::size_t x, Rgba8 c) { out[x] = c; });
      } else {
        std::uint8_t* out = bytes_.data() + y * dw * 4;
        straight([out](std::size_t x, Rgba8 c) { storeArgb(out + x * 4, c); });
      }
    }
  }
}

void ResizeWork::makeRows(int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, height_);
  if (from >= to) return;
  if (copies_) {
    const std::size_t at = static_cast<std::size_t>(from) * static_cast<std::size_t>(width_);
    const std::size_t n = static_cast<std::size_t>(to - from) * static_cast<std::size_t>(width_);
    if (result_ == Result::Rgba)
      std::memcpy(image_.data() + at, source_->data() + at, n * sizeof(Rgba8));
    else
      for (std::size_t i = at; i < at + n; ++i) storeArgb(bytes_.data() + i * 4, source_->data()[i]);
    return;
  }
  if (result_ == Result::Alpha)
    resampleRows<1>(from, to);
  else
    resampleRows<4>(from, to);
}

RgbaImage ResizeWork::takeImage() { return std::move(image_); }

std::vector<std::uint8_t> ResizeWork::takeBytes() { return std::move(bytes_); }

}  // namespace eng
