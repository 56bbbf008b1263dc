#include "platform/render/shape_fill.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {

namespace {

constexpr std::uint32_t kPair = 0x00ff00ff;

// Bytes 0 and 2 of two pixels mixed at once, (s * a + d * (255 - a)) / 255
// rounded, per byte; each product stays within its 16 bits.
std::uint32_t mixPair(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  std::uint32_t v = s * a + d * (255 - a) + 0x00800080;
  v += (v >> 8) & kPair;
  return (v >> 8) & kPair;
}

// Sixteen bytes (four pixels) at a time, each widened to 16 bits, where
// every product of a byte and an opacity fits.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Wide16 = std::uint16_t __attribute__((vector_size(32)));

// A run of pixels set to one colour, four at a time.
void fillRun(std::uint32_t* out, int count, std::uint32_t solid) {
  Bytes16 four;
  for (int i = 0; i < 4; ++i) std::memcpy(reinterpret_cast<std::uint8_t*>(&four) + 4 * i, &solid, sizeof solid);
  int i = 0;
  for (; i + 4 <= count; i += 4) std::memcpy(out + i, &four, sizeof four);
  for (; i < count; ++i) out[i] = solid;
}

// A colour laid over a run of pixels at one opacity.
void overRun(std::uint32_t* out, int count, std::uint32_t solid, std::uint32_t a) {
  std::uint8_t colour[4];
  std::memcpy(colour, &solid, sizeof colour);
  Wide16 source{};  // each byte of the colour times the opacity, plus the rounding
  for (int i = 0; i < 16; ++i) source[i] = static_cast<std::uint16_t>(colour[i % 4] * a + 128);
  const auto keep = static_cast<std::uint16_t>(255 - a);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    Bytes16 bytes;
    std::memcpy(&bytes, out + i, sizeof bytes);
    Wide16 v = __builtin_convertvector(bytes, Wide16) * keep + source;
    v = (v + (v >> 8)) >> 8;
    bytes = __builtin_convertvector(v, Bytes16);
    std::memcpy(out + i, &bytes, sizeof bytes);
  }
  const std::uint32_t low = (solid & kPair), high = (solid >> 8) & kPair;
  for (; i < count; ++i) {
    const std::uint32_t d = out[i];
    out[i] = mixPair(low, d & kPair, a) | (mixPair(high, (d >> 8) & kPair, a) << 8);
  }
}

// The colour in the target's own layout, opaque; a format without alpha
// ignores those bits.
std::uint32_t solidPixel(const SDL_PixelFormat& f, Rgba8 color) {
  return (std::uint32_t{color.r} << f.Rshift) | (std::uint32_t{color.g} << f.Gshift) |
         (std::uint32_t{color.b} << f.Bshift) | (f.Amask ? f.Amask : 0xff000000u);
}

std::uint32_t* pixelRow(SDL_Surface& target, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * target.pitch);
}

constexpr std::uint64_t kAllSolid = ~std::uint64_t{0};

std::uint64_t eightAt(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Thirty-two bytes at once, for the long clear and solid stretches of large
// shapes.
using Lanes = std::uint64_t __attribute__((vector_size(32)));
bool allClear32(const std::uint8_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return (v[0] | v[1] | v[2] | v[3]) == 0;
}
bool allSolid32(const std::uint8_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return (v[0] & v[1] & v[2] & v[3]) == kAllSolid;
}

// Whether any of the eight bytes is 255: whether any byte of the complement
// is zero.
bool anySolid(std::uint64_t eight) {
  const std::uint64_t v = ~eight;
  return ((v - 0x0101010101010101u) & ~v & 0x8080808080808080u) != 0;
}

}  // namespace

CoverageShape::CoverageShape(std::vector<std::uint8_t> coverage, int width, int height) {
  if (width <= 0 || height <= 0 ||
      coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(coverage));
  coverage_ = *owned;
  holder_ = std::move(owned);
  width_ = width;
  height_ = height;
  findRows();
}

CoverageShape::CoverageShape(std::span<const std::uint8_t> coverage, std::shared_ptr<const void> holder, int width,
                             int height) {
  if (width <= 0 || height <= 0 ||
      coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return;
  holder_ = std::move(holder);
  coverage_ = coverage;
  width_ = width;
  height_ = height;
  findRows();
}

void CoverageShape::findRows() {
  const int width = width_, height = height_;
  rows_.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = coverageRow(y);
    Row& r = rows_[static_cast<std::size_t>(y)];
    // The clear margins many bytes at a time, then byte by byte.
    int begin = 0, end = width;
    while (begin + 32 <= width && allClear32(in + begin)) begin += 32;
    while (begin + 8 <= width && eightAt(in + begin) == 0) begin += 8;
    while (begin < width && in[begin] == 0) ++begin;
    while (end - 32 >= begin && allClear32(in + end - 32)) end -= 32;
    while (end - 8 >= begin && eightAt(in + end - 8) == 0) end -= 8;
    while (end > begin && in[end - 1] == 0) --end;
    if (begin == end) continue;
    r.begin = begin;
    r.end = end;
    // The longest solid run, eight bytes at a time where none of them is
    // solid and along the run.
    for (int x = begin; x < end;) {
      if (x + 8 <= end && !anySolid(eightAt(in + x))) {
        x += 8;
        continue;
      }
      if (in[x] != 255) {
        ++x;
        continue;
      }
      const int start = x;
      while (x + 32 <= end && allSolid32(in + x)) x += 32;
      while (x + 8 <= end && eightAt(in + x) == kAllSolid) x += 8;
      while (x < end && in[x] == 255) ++x;
      if (x - start > r.solidEnd - r.solidBegin) {
        r.solidBegin = start;
        r.solidEnd = x;
      }
    }
  }
}

void fillShape(SDL_Surface& target, const CoverageShape& shape, const SDL_Rect& from, int x, int y, Rgba8 color) {
  if (shape.empty() || color.a == 0 || target.format->BytesPerPixel != 4) return;
  // The part drawn: within the shape, then within the target, the place
  // moving along with the part's corner.
  const SDL_Rect& clip = target.clip_rect;
  const int left = std::max({0, -from.x, clip.x - x}), top = std::max({0, -from.y, clip.y - y});
  const int sx = from.x + left, sy = from.y + top;
  x += left;
  y += top;
  const int w = std::min({from.w - left, shape.width() - sx, clip.x + clip.w - x});
  const int h = std::min({from.h - top, shape.height() - sy, clip.y + clip.h - y});
  if (w <= 0 || h <= 0) return;

  const std::uint32_t solid = solidPixel(*target.format, color);
  std::array<std::uint8_t, 256> opacity{};
  for (std::uint32_t i = 0; i < 256; ++i) opacity[i] = static_cast<std::uint8_t>((i * color.a + 127) / 255);
  auto edge = [&](std::uint32_t* out, const std::uint8_t* in, int first, int last) {
    for (int i = first; i < last; ++i) {
      const std::uint32_t a = opacity[in[i]];
      if (a == 0) continue;
      const std::uint32_t d = out[i];
      out[i] = mixPair(solid & kPair, d & kPair, a) | (mixPair((solid >> 8) & kPair, (d >> 8) & kPair, a) << 8);
    }
  };

  if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return;
  for (int j = 0; j < h; ++j) {
    const CoverageShape::Row& row = shape.row(sy + j);
    // In the drawn part's own columns, 0..w.
    const int begin = std::max(row.begin - sx, 0), end = std::min(row.end - sx, w);
    if (begin >= end) continue;
    const int solidBegin = std::clamp(row.solidBegin - sx, begin, end);
    const int solidEnd = std::clamp(row.solidEnd - sx, solidBegin, end);
    const std::uint8_t* in = shape.coverageRow(sy + j) + sx;
    std::uint32_t* out = pixelRow(target, y + j) + x;
    edge(out, in, begin, solidBegin);
    if (color.a == 255)
      fillRun(out + solidBegin, solidEnd - solidBegin, solid);
    else
      overRun(out + solidBegin, solidEnd - solidBegin, solid, color.a);
    edge(out, in, solidEnd, end);
  }
  if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
}

namespace {

// Where one line of the result samples the part: the two neighbours and the
// weight of the second, in 256ths.
struct Sample {
  int first = 0, second = 0;
  std::uint32_t weight = 0;
};

// Samples for result pixels start..start+count-1 of a line `to` pixels long
// from `at`, stretched from the part's `from` pixels from `origin`, within
// its pixels lo..hi.
void sampleLine(std::vector<Sample>& out, int start, int count, int at, int to, int origin, int from, int lo, int hi) {
  out.resize(static_cast<std::size_t>(count));
  const float step = static_cast<float>(from) / static_cast<float>(to);
  for (int i = 0; i < count; ++i) {
    const float pos = static_cast<float>(origin) + (static_cast<float>(start + i - at) + 0.5f) * step - 0.5f;
    const float below = std::floor(pos);
    Sample& s = out[static_cast<std::size_t>(i)];
    s.first = std::clamp(static_cast<int>(below), lo, hi);
    s.second = std::clamp(static_cast<int>(below) + 1, lo, hi);
    s.weight = static_cast<std::uint32_t>(std::clamp((pos - below) * 256.0f, 0.0f, 256.0f));
  }
}

}  // namespace

void fillShapeScaled(SDL_Surface& target, const CoverageShape& shape, const SDL_Rect& from, const SDL_Rect& to,
                     Rgba8 color) {
  if (shape.empty() || color.a == 0 || target.format->BytesPerPixel != 4 || from.w <= 0 || from.h <= 0) return;
  const SDL_Rect bounds{0, 0, shape.width(), shape.height()};
  SDL_Rect source, part;
  if (!SDL_IntersectRect(&from, &bounds, &source) || !SDL_IntersectRect(&to, &target.clip_rect, &part)) return;
  std::vector<Sample> columns, rows;
  sampleLine(columns, part.x, part.w, to.x, to.w, from.x, from.w, source.x, source.x + source.w - 1);
  sampleLine(rows, part.y, part.h, to.y, to.h, from.y, from.h, source.y, source.y + source.h - 1);

  const std::uint32_t solid = solidPixel(*target.format, color);
  std::array<std::uint8_t, 256> opacity{};
  for (std::uint32_t i = 0; i < 256; ++i) opacity[i] = static_cast<std::uint8_t>((i * color.a + 127) / 255);
  // The first result column whose samples reach the source column c, and the
  // first whose samples lie wholly at or past it.
  auto reaching = [&](int c) {
    return static_cast<int>(
        std::partition_point(columns.begin(), columns.end(), [c](const Sample& s) { return s.second < c; }) -
        columns.begin());
  };
  auto past = [&](int c) {
    return static_cast<int>(
        std::partition_point(columns.begin(), columns.end(), [c](const Sample& s) { return s.first < c; }) -
        columns.begin());
  };

  if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return;
  for (int j = 0; j < part.h; ++j) {
    const Sample& r = rows[static_cast<std::size_t>(j)];
    const CoverageShape::Row &upper = shape.row(r.first), &lower = shape.row(r.second);
    const bool upperClear = upper.begin >= upper.end, lowerClear = lower.begin >= lower.end;
    if (upperClear && lowerClear) continue;
    const int coveredBegin = upperClear ? lower.begin : lowerClear ? upper.begin : std::min(upper.begin, lower.begin);
    const int coveredEnd = upperClear ? lower.end : lowerClear ? upper.end : std::max(upper.end, lower.end);
    const int begin = reaching(coveredBegin), end = std::max(begin, past(coveredEnd));
    // Solid where all four samples are.
    const int solidFrom = std::max(upper.solidBegin, lower.solidBegin),
              solidTo = std::min(upper.solidEnd, lower.solidEnd);
    int solidBegin = end, solidEnd = end;
    if (solidFrom < solidTo) {
      solidBegin = std::clamp(past(solidFrom), begin, end);
      solidEnd = std::clamp(reaching(solidTo), solidBegin, end);
    }

    const std::uint8_t* above = shape.coverageRow(r.first);
    const std::uint8_t* below = shape.coverageRow(r.second);
    std::uint32_t* out = pixelRow(target, part.y + j) + part.x;
    auto edge = [&](int first, int last) {
      for (int i = first; i < last; ++i) {
        const Sample& c = columns[static_cast<std::size_t>(i)];
        const std::uint32_t top = above[c.first] * (256 - c.weight) + above[c.second] * c.weight;
        const std::uint32_t bottom = below[c.first] * (256 - c.weight) + below[c.second] * c.weight;
        const std::uint32_t a = opacity[(top * (256 - r.weight) + bottom * r.weight + 32768) >> 16];
        if (a == 0) continue;
        const std::uint32_t d = out[i];
        out[i] = mixPair(solid & kPair, d & kPair, a) | (mixPair((solid >> 8) & kPair, (d >> 8) & kPair, a) << 8);
      }
    };
    edge(begin, solidBegin);
    if (color.a == 255)
      fillRun(out + solidBegin, solidEnd - solidBegin, solid);
    else
      overRun(out + solidBegin, solidEnd - solidBegin, solid, color.a);
    edge(solidEnd, end);
  }
  if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
}

void fillRect(SDL_Surface& target, const SDL_Rect& rect, Rgba8 color) {
  if (color.a == 0 || target.format->BytesPerPixel != 4) return;
  SDL_Rect part;
  if (!SDL_IntersectRect(&rect, &target.clip_rect, &part)) return;
  const std::uint32_t solid = solidPixel(*target.format, color);
  if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return;
  for (int y = part.y; y < part.y + part.h; ++y) {
    std::uint32_t* out = pixelRow(target, y) + part.x;
    if (color.a == 255)
      fillRun(out, part.w, solid);
    else
      overRun(out, part.w, solid, color.a);
  }
  if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
}

}  // namespace eng
