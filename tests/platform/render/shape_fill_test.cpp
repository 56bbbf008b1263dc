// Painting shapes straight into a frame in memory: the same pixels as
// blending each covered pixel on its own, clipped on every side.
#include "platform/render/shape_fill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace eng {
namespace {

// Lets unique_ptr free surfaces through SDL, also when an ASSERT leaves a test early.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Small enough that the pattern's factors do not wrap: at 23 the channels are 230, 230 and 140.
constexpr int kFrame = 24;

// A frame of varied opaque colours, so that a blend that mixes up channels
// or pixels shows.
Surface patternedFrame() {
  // Four bytes a pixel is what allows the pitch to be divided by 4 and used as a row length in
  // pixels. Calls give identical frames, so the tests paint one and keep a second as the state
  // before.
  Surface frame(SDL_CreateRGBSurfaceWithFormat(0, kFrame, kFrame, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < kFrame; ++y)
    for (int x = 0; x < kFrame; ++x)
      static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] = SDL_MapRGBA(
          frame->format, static_cast<Uint8>(x * 10), static_cast<Uint8>(y * 10), static_cast<Uint8>(255 - x * 5), 255);
  return frame;
}

// Unpacks through the surface's own format, so callers need not know the channel order. The pixel
// must lie inside the surface.
SDL_Color pixel(const SDL_Surface& s, int x, int y) {
  SDL_Color c;
  SDL_GetRGBA(static_cast<const Uint32*>(s.pixels)[y * s.pitch / 4 + x], s.format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// A ring with a soft rim and, on some rows, two separate solid runs, next to
// a clear column: every kind of row a shape has.
std::vector<std::uint8_t> ring(int side) {
  // Starts at zero, and the inner loop stops one column early, which is what leaves the last
  // column clear.
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(side * side));
  const float c = static_cast<float>(side) / 2;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side - 1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      const float r = std::sqrt(dx * dx + dy * dy);
      // The distance to the nearer rim becomes a ramp two pixels wide. For side 16, c is 8:
      // coverage is full for r from about 3.7 to 6.5, half at 7.5, and zero from 8.5 outward and
      // within about 1.7 of the centre.
      const float v = std::clamp(std::min(c - 0.5f - r, r - c / 3) / 2 + 0.5f, 0.0f, 1.0f);
      coverage[static_cast<std::size_t>(y * side + x)] = static_cast<std::uint8_t>(v * 255 + 0.5f);
    }
  return coverage;
}

// What painting one pixel should give.
SDL_Color blended(SDL_Color under, Rgba8 colour, std::uint8_t cover) {
  // Adding 127 before dividing by 255 rounds to nearest. Coverage 128 with colour alpha 90 gives
  // 11647 / 255 = 45; source 250 over 100 then gives (11250 + 21000 + 127) / 255 = 126. The result
  // is opaque because the frame below is.
  const int a = (cover * colour.a + 127) / 255;
  auto mix = [&](int s, int d) { return static_cast<Uint8>((s * a + d * (255 - a) + 127) / 255); };
  return {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b), 255};
}

TEST(ShapeFill, PaintsAsBlendingEachPixelWouldWhereverThePartLands) {
  const int side = 16;
  const std::vector<std::uint8_t> coverage = ring(side);
  // The vector is const and stays intact, since the expected pixels are worked out from it further
  // down.
  const CoverageShape shape(coverage, side, side);
  ASSERT_FALSE(shape.empty());
  struct Case {
    const char* what;
    SDL_Rect from;
    int x, y;
    Rgba8 colour;
  };
  // The position is where the corner of the part lands, not the corner of the shape. Between them
  // the cases cut the part at the frame's left and top, at its right and bottom, and at the
  // shape's own bounds.
  const Case cases[] = {
      {"whole, translucent", {0, 0, side, side}, 4, 3, {250, 120, 10, 90}},
      {"whole, opaque", {0, 0, side, side}, 4, 3, {20, 200, 90, 255}},
      {"off the top left corner", {0, 0, side, side}, -7, -5, {250, 120, 10, 160}},
      {"off the bottom right corner", {0, 0, side, side}, 15, 17, {40, 40, 240, 200}},
      {"a part of the shape", {3, 5, 9, 6}, 2, 2, {255, 255, 255, 128}},
      {"a part reaching past the shape", {-3, 10, 30, 30}, 1, 1, {0, 0, 0, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface frame = patternedFrame();
    const Surface before = patternedFrame();
    fillShape(*frame, shape, c.from, c.x, c.y, c.colour);
    for (int y = 0; y < kFrame; ++y)
      for (int x = 0; x < kFrame; ++x) {
        // The shape pixel that lands here, if any.
        const int sx = x - c.x + c.from.x, sy = y - c.y + c.from.y;
        // The part is limited to the shape here, so the coverage lookup below stays inside the
        // vector. In the last case that leaves columns 0 to 15 and rows 10 to 15.
        const bool inPart = sx >= std::max(c.from.x, 0) && sx < std::min(c.from.x + c.from.w, side) &&
                            sy >= std::max(c.from.y, 0) && sy < std::min(c.from.y + c.from.h, side);
        const SDL_Color under = pixel(*before, x, y);
        const SDL_Color want =
            inPart ? blended(under, c.colour, coverage[static_cast<std::size_t>(sy * side + sx)]) : under;
        const SDL_Color got = pixel(*frame, x, y);
        // One step of difference a channel leaves fillShape free to round in another way than
        // blended does, but alpha has to remain exactly 255.
        ASSERT_TRUE(std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1 &&
                    got.a == 255)
            << "at " << x << "," << y << ": got " << int{got.r} << "," << int{got.g} << "," << int{got.b} << ","
            << int{got.a} << ", want " << int{want.r} << "," << int{want.g} << "," << int{want.b};
      }
  }
}

// The coverage between pixels of the part, as a stretched copy samples it.
float sampled(const std::vector<std::uint8_t>& coverage, int side, const SDL_Rect& part, float x, float y) {
  auto at = [&](int cx, int cy) {
    // Clamped to the part and not to the whole shape, so neighbouring coverage does not bleed into
    // a stretched piece. A part at column 4 with width 8 answers column 3 with 4, and column 12
    // with 11.
    cx = std::clamp(cx, part.x, part.x + part.w - 1);
    cy = std::clamp(cy, part.y, part.y + part.h - 1);
    return static_cast<float>(coverage[static_cast<std::size_t>(cy * side + cx)]);
  };
  // Positions can be slightly negative at the first column. Floor turns -0.12 into -1 with a
  // fraction of 0.88, where a plain cast would give 0 and a negative weight.
  const float x0 = std::floor(x), y0 = std::floor(y), fx = x - x0, fy = y - y0;
  const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
  return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
         (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
}

TEST(ShapeFill, StretchedPartsSampleTheCoverageBetweenPixels) {
  const int side = 16;
  const std::vector<std::uint8_t> coverage = ring(side);
  const CoverageShape shape(coverage, side, side);
  struct Case {
    const char* what;
    SDL_Rect from, to;
    Rgba8 colour;
  };
  // Width and height are scaled by different factors, except in the last case, where both go from
  // 16 to 20 and the target hangs over the frame's left and bottom edges.
  const Case cases[] = {
      {"enlarged", {0, 0, side, side}, {1, 2, 21, 19}, {250, 120, 10, 255}},
      {"shrunk a little, translucent", {0, 0, side, side}, {5, 4, 14, 15}, {20, 60, 200, 120}},
      {"a part, enlarged", {4, 2, 8, 10}, {0, 0, 20, 24}, {255, 255, 255, 200}},
      {"off the frame's corner", {0, 0, side, side}, {-9, 12, 20, 20}, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface frame = patternedFrame();
    const Surface before = patternedFrame();
    fillShapeScaled(*frame, shape, c.from, c.to, c.colour);
    for (int y = 0; y < kFrame; ++y)
      for (int x = 0; x < kFrame; ++x) {
        const bool inside = x >= c.to.x && x < c.to.x + c.to.w && y >= c.to.y && y < c.to.y + c.to.h;
        const SDL_Color under = pixel(*before, x, y), got = pixel(*frame, x, y);
        SDL_Color want = under;
        if (inside) {
          // Maps pixel centre to pixel centre, hence the halves. For the part of width 8 at column
          // 4 drawn 20 wide, x = 0 samples 4 + 0.5 * 8 / 20 - 0.5 = 3.7 and x = 19 samples 11.3.
          // Both lie past the part's outer centres, where the clamp in sampled takes over.
          const float sx =
              static_cast<float>(c.from.x) +
              (static_cast<float>(x - c.to.x) + 0.5f) * static_cast<float>(c.from.w) / static_cast<float>(c.to.w) -
              0.5f;
          const float sy =
              static_cast<float>(c.from.y) +
              (static_cast<float>(y - c.to.y) + 0.5f) * static_cast<float>(c.from.h) / static_cast<float>(c.to.h) -
              0.5f;
          want =
              blended(under, c.colour, static_cast<std::uint8_t>(std::lround(sampled(coverage, side, c.from, sx, sy))));
        }
        // One step wider than for unscaled shapes, because the interpolated coverage is rounded as
        // well as the blend.
        ASSERT_TRUE(std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 && std::abs(got.b - want.b) <= 2 &&
                    got.a == 255)
            << "at " << x << "," << y << ": got " << int{got.r} << "," << int{got.g} << "," << int{got.b} << ", want "
            << int{want.r} << "," << int{want.g} << "," << int{want.b};
      }
  }
}

TEST(ShapeFill, KeepsOutsideTheTargetsClipRectangleAndRefusesBadCoverage) {
  Surface frame = patternedFrame();
  const Surface before = patternedFrame();
  const CoverageShape solid(std::vector<std::uint8_t>(20 * 20, 255), 20, 20);
  const SDL_Rect clip{5, 6, 7, 3};
  // The clip is set on the surface itself and not passed along, so fillShape has to take it from
  // there. The shape covers the whole clip, which makes the clip alone decide what is painted.
  SDL_SetClipRect(frame.get(), &clip);
  fillShape(*frame, solid, {0, 0, 20, 20}, 0, 0, {255, 0, 0, 255});
  for (int y = 0; y < kFrame; ++y)
    for (int x = 0; x < kFrame; ++x) {
      const bool inClip = x >= 5 && x < 12 && y >= 6 && y < 9;
      const SDL_Color got = pixel(*frame, x, y), under = pixel(*before, x, y);
      // Exact on both sides: opaque red at full coverage gives 255, and the pattern's red stops at
      // 230, so a painted pixel outside the clip cannot pass for an untouched one.
      EXPECT_EQ(got.r, inClip ? 255 : under.r) << x << "," << y;
    }

  // A size of 4 by 4 needs 16 bytes. Ten leave the shape empty, so rows cannot be read past the
  // end of the data.
  EXPECT_TRUE(CoverageShape(std::vector<std::uint8_t>(10, 255), 4, 4).empty()) << "too few bytes for the size";
  EXPECT_TRUE(CoverageShape({}, 0, 0).empty());
}

TEST(ShapeFill, RectanglesBlendLikeAFullyCoveredShapeWithinTheFrame) {
  const Rgba8 dim{28, 36, 64, 184};
  // The second rectangle runs past the left, right and bottom of the frame, leaving columns 0 to
  // 23 and rows 10 to 23 to paint.
  for (const SDL_Rect rect : {SDL_Rect{3, 2, 13, 7}, SDL_Rect{-5, 10, 40, 30}}) {
    Surface frame = patternedFrame();
    const Surface before = patternedFrame();
    fillRect(*frame, rect, dim);
    for (int y = 0; y < kFrame; ++y)
      for (int x = 0; x < kFrame; ++x) {
        const bool inside = x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
        const SDL_Color under = pixel(*before, x, y), got = pixel(*frame, x, y);
        // Coverage 255 leaves the colour's alpha as it is: (255 * 184 + 127) / 255 = 184.
        const SDL_Color want = inside ? blended(under, dim, 255) : under;
        ASSERT_TRUE(std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1)
            << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace eng
