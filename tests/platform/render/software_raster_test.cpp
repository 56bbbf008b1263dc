// Filling triangles straight into a frame in memory.
#include "platform/render/software_raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace eng {
namespace {

struct SurfaceDeleter {
  // unique_ptr calls this only for a non-null surface, so a failed creation in SetUp frees
  // nothing.
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

class SoftwareRasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 32 bits per pixel is what lets at() read each pixel as one Uint32.
    frame.reset(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(frame);
    // The ground is opaque black, so any red above 0 was painted, and alpha must still read 255
    // after blending.
    SDL_FillRect(frame.get(), nullptr, SDL_MapRGBA(frame->format, 0, 0, 0, 255));
  }
  SDL_Color at(int x, int y) const {
    // The pitch is in bytes and may exceed 16 * 4, so the row is found on a byte pointer before
    // the cast to whole pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) + y * frame->pitch);
    SDL_Color c;
    SDL_GetRGBA(row[x], frame->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // Two triangles over the pixels x0..x1-1, y0..y1-1.
  static Mesh square(float x0, float y0, float x1, float y1, Color c) {
    Mesh m;
    // The corners go round the square, so both triangles share the diagonal a-d, the edge on which
    // a pixel could be painted twice or missed.
    const int a = m.addVertex({x0, y0}, c), b = m.addVertex({x1, y0}, c), d = m.addVertex({x1, y1}, c),
              e = m.addVertex({x0, y1}, c);
    m.addTriangle(a, b, d);
    m.addTriangle(a, d, e);
    return m;
  }

  std::unique_ptr<SDL_Surface, SurfaceDeleter> frame;
};

TEST_F(SoftwareRasterTest, SharedEdgesArePaintedOnceAndCoverageIsExact) {
  // Half-transparent white: a pixel painted twice would come out lighter.
  fillTriangles(*frame, square(2, 3, 10, 9, Color::white().withAlpha(0.5f)));
  int covered = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const SDL_Color c = at(x, y);
      const bool inside = x >= 2 && x < 10 && y >= 3 && y < 9;
      // Half of 255 over black gives about 128; a second coat would give about 191, far outside
      // the tolerance of 1.
      EXPECT_NEAR(c.r, inside ? 128 : 0, 1) << x << "," << y;
      EXPECT_EQ(c.a, 255) << "the frame stays opaque";
      covered += c.r > 0;
    }
  EXPECT_EQ(covered, 8 * 6);
}

TEST_F(SoftwareRasterTest, ColoursRunAcrossTheTriangleAndClipToTheFrame) {
  Mesh m;
  // Reaches outside the frame on every side.
  const int a = m.addVertex({-8, -8}, Color::red()), b = m.addVertex({40, -8}, Color::red()),
            c = m.addVertex({40, 40}, Color{0, 0, 1, 1}), d = m.addVertex({-8, 40}, Color{0, 0, 1, 1});
  m.addTriangle(a, b, c);
  m.addTriangle(a, c, d);
  fillTriangles(*frame, m);
  // Red at the top turning blue downwards, smoothly.
  EXPECT_GT(at(8, 0).r, at(8, 15).r);
  EXPECT_LT(at(8, 0).b, at(8, 15).b);
  // Both triangles run from red at y = -8 to blue at y = 40, so red falls by 255 / 48, about 5.3,
  // per row; a limit of 8 leaves room for rounding but not for a jump.
  for (int y = 1; y < 16; ++y) EXPECT_LE(std::abs(at(8, y).r - at(8, y - 1).r), 8) << y;
}

}  // namespace
}  // namespace eng
