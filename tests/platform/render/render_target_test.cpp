// A frame read back from an off-screen target is the frame SDL holds,
// pixel for pixel, alpha included.
#include "platform/render/render_target.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "render_test_support.h"

namespace eng {
namespace {

TEST(RenderTarget, CaptureReadsTheFramesPixelsAsSdlWouldHandThem) {
  // Unequal, odd sides make swapped axes or a wrong row length show.
  testing::HeadlessRenderer headless({37, 23});
  ASSERT_TRUE(headless.target) << "no headless renderer";
  SDL_Surface* frame = headless.target->softwareSurface();
  ASSERT_NE(frame, nullptr);
  for (int y = 0; y < frame->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) + y * frame->pitch);
    // Red reaches 252 and green 242 without wrapping, blue wraps (36 * 22 = 792 is stored as 24),
    // and alpha falls from 255 to 197, so the four channels vary differently.
    for (int x = 0; x < frame->w; ++x)
      row[x] = SDL_MapRGBA(frame->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 11),
                           static_cast<Uint8>(x * y), static_cast<Uint8>(255 - x - y));
  }
  const RgbaImage captured = headless.target->capture();
  RgbaImage bySdl(frame->w, frame->h);
  // RGBA32 means the bytes r, g, b, a in memory on either byte order. The null rectangle asks for
  // the whole frame, and rows are packed at four bytes a pixel.
  ASSERT_EQ(
      SDL_RenderReadPixels(headless.target->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, bySdl.data(), frame->w * 4),
      0);
  ASSERT_EQ(captured.width(), bySdl.width());
  ASSERT_EQ(captured.height(), bySdl.height());
  for (int y = 0; y < frame->h; ++y)
    for (int x = 0; x < frame->w; ++x) ASSERT_EQ(captured.at(x, y), bySdl.at(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace eng
