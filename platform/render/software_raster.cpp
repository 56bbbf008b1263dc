#include "platform/render/software_raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {

struct Channels {
  float r = 0, g = 0, b = 0, a = 0;
};

Channels channelsOf(Color c) {
  auto byte = [](float v) { return std::clamp(v, 0.0f, 1.0f) * 255.0f; };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Channels mix(const Channels& p, const Channels& q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

struct Vertex {
  Vec2 p;
  Channels c;
};

// The point and colour where the edge from a to b crosses the height y.
Vertex onEdge(const Vertex& a, const Vertex& b, float y) {
  const float t = b.p.y == a.p.y ? 0.0f : (y - a.p.y) / (b.p.y - a.p.y);
  return {{a.p.x + (b.p.x - a.p.x) * t, y}, mix(a.c, b.c, t)};
}

class Frame {
 public:
  explicit Frame(SDL_Surface& s)
      : clip_(s.clip_rect),
        pixels_(static_cast<std::uint8_t*>(s.pixels)),
        pitch_(s.pitch),
        width_(s.w),
        height_(s.h),
        rShift_(s.format->Rshift),
        gShift_(s.format->Gshift),
        bShift_(s.format->Bshift),
        aMask_(s.format->Amask) {}

  int width() const { return width_; }
  int height() const { return height_; }
  const SDL_Rect& clip() const { return clip_; }

  // Pixels x0..x1-1 of row y, the colour running from left to right; only
  // those from `first` to before `stop` are painted, with exactly the colours the
  // whole run gives them.
  void span(int y, int x0, int x1, int first, int stop, float xLeft, float xRight, const Channels& left,
            const Channels& right) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_);
    const float width = xRight - xLeft;
    const float start = width > 0 ? (static_cast<float>(x0) + 0.5f - xLeft) / width : 0.0f;
    const float step = width > 0 ? 1.0f / width : 0.0f;
    // 16.16 fixed point, stepped once per pixel.
    const Channels c0 = mix(left, right, start);
    auto fixed = [](float v) { return static_cast<std::int32_t>(std::clamp(v, 0.0f, 255.0f) * 65536.0f); };
    auto delta = [&](float from, float to) { return static_cast<std::int32_t>((to - from) * step * 65536.0f); };
    std::int32_t r = fixed(c0.r), g = fixed(c0.g), b = fixed(c0.b), a = fixed(c0.a);
    const std::int32_t dr = delta(left.r, right.r), dg = delta(left.g, right.g), db = delta(left.b, right.b),
                       da = delta(left.a, right.a);
    auto byte = [](std::int32_t v) { return static_cast<std::uint32_t>(std::clamp(v >> 16, 0, 255)); };
    const bool opaque = left.a >= 254.5f && right.a >= 254.5f;
    // The colours are stepped from the run's first pixel, so a clipped run
    // starts where the whole one would be at `first`.
    const std::int32_t skipped = first - x0;
    if (opaque) {
      // A run stays within the bytes when both its ends do, so most runs
      // need no clamping on every pixel.
      const std::int32_t last = x1 - x0 - 1;
      auto inside = [&](std::int32_t v, std::int32_t dv) {
        const std::int64_t end = static_cast<std::int64_t>(v) + static_cast<std::int64_t>(dv) * last;
        return v >= 0 && v < (256 << 16) && end >= 0 && end < (256 << 16);
      };
      const bool within = inside(r, dr) && inside(g, dg) && inside(b, db);
      r += dr * skipped;
      g += dg * skipped;
      b += db * skipped;
      if (within) {
        const auto rs = static_cast<std::uint32_t>(rShift_), gs = static_cast<std::uint32_t>(gShift_),
                   bs = static_cast<std::uint32_t>(bShift_);
        for (int x = first; x < stop; ++x, r += dr, g += dg, b += db)
          row[x] = (static_cast<std::uint32_t>(r >> 16) << rs) | (static_cast<std::uint32_t>(g >> 16) << gs) |
                   (static_cast<std::uint32_t>(b >> 16) << bs) | aMask_;
        return;
      }
      for (int x = first; x < stop; ++x, r += dr, g += dg, b += db)
        row[x] = (byte(r) << rShift_) | (byte(g) << gShift_) | (byte(b) << bShift_) | aMask_;
      return;
    }
    r += dr * skipped;
    g += dg * skipped;
    b += db * skipped;
    a += da * skipped;
    for (int x = first; x < stop; ++x, r += dr, g += dg, b += db, a += da) {
      const std::uint32_t alpha = byte(a);
      if (alpha == 0) continue;
      const std::uint32_t p = row[x];
      auto over = [&](int shift, std::uint32_t v) {
        const std::uint32_t under = (p >> shift) & 0xff;
        return ((v * alpha + under * (255 - alpha) + 127) / 255) << shift;
      };
      // The frame stays opaque: what is drawn over it only changes its colour.
      row[x] = over(rShift_, byte(r)) | over(gShift_, byte(g)) | over(bShift_, byte(b)) | aMask_;
    }
  }

 private:
  SDL_Rect clip_;
  std::uint8_t* pixels_;
  int pitch_;
  int width_;
  int height_;
  int rShift_, gShift_, bShift_;
  std::uint32_t aMask_;
};

void fillTriangle(Frame& frame, Vertex v0, Vertex v1, Vertex v2) {
  if (v1.p.y < v0.p.y) std::swap(v0, v1);
  if (v2.p.y < v0.p.y) std::swap(v0, v2);
  if (v2.p.y < v1.p.y) std::swap(v1, v2);
  if (!(v2.p.y > v0.p.y)) return;  // flat, or not a number
  // Rows whose centre y + 0.5 lies in [top, bottom).
  const int yStart = std::max(0, static_cast<int>(std::ceil(v0.p.y - 0.5f)));
  const int yEnd = std::min(frame.height(), static_cast<int>(std::ceil(v2.p.y - 0.5f)));
  const SDL_Rect& clip = frame.clip();
  for (int y = std::max(yStart, clip.y); y < std::min(yEnd, clip.y + clip.h); ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    Vertex a = onEdge(v0, v2, yc);
    Vertex b = yc < v1.p.y ? onEdge(v0, v1, yc) : onEdge(v1, v2, yc);
    if (b.p.x < a.p.x) std::swap(a, b);
    const int x0 = std::max(0, static_cast<int>(std::ceil(a.p.x - 0.5f)));
    const int x1 = std::min(frame.width(), static_cast<int>(std::ceil(b.p.x - 0.5f)));
    const int first = std::max(x0, clip.x), end = std::min(x1, clip.x + clip.w);
    if (first < end) frame.span(y, x0, x1, first, end, a.p.x, b.p.x, a.c, b.c);
  }
}

}  // namespace

void fillTriangles(SDL_Surface& target, const Mesh& mesh) {
  if (target.format->BytesPerPixel != 4 || mesh.empty()) return;
  if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return;
  Frame frame(target);
  const auto vertex = [&](int index) {
    const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(index)];
    return Vertex{v.position, channelsOf(v.color)};
  };
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    fillTriangle(frame, vertex(mesh.indices[t]), vertex(mesh.indices[t + 1]), vertex(mesh.indices[t + 2]));
  if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
}

}  // namespace eng
