// Resizing pictures as the texture cache does for emoji.
#include "platform/render/rgba_image.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(RgbaImage, FlatColourStaysFlatAtAnySize) {
  const RgbaImage flat(40, 30, {200, 100, 50, 255});
  for (const auto& [w, h] : {std::pair{20, 15}, std::pair{97, 61}, std::pair{1, 1}}) {
    const RgbaImage out = flat.resized(w, h);
    ASSERT_EQ(out.width(), w);
    ASSERT_EQ(out.height(), h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) EXPECT_EQ(out.at(x, y), (Rgba8{200, 100, 50, 255})) << x << "," << y;
  }
}

TEST(RgbaImage, TransparentSurroundingsLendNoColourToEdges) {
  // A red square on transparent black: shrinking must soften the edge's
  // alpha, not darken its colour.
  RgbaImage image(32, 32);
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) image.at(x, y) = {255, 0, 0, 255};
  const RgbaImage out = image.resized(12, 12);
  int partial = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const Rgba8 p = out.at(x, y);
      if (p.a == 0) continue;
      if (p.a < 250) ++partial;
      EXPECT_GT(p.r, 240) << x << "," << y;
      EXPECT_LT(p.g + p.b, 20);
    }
  EXPECT_GT(partial, 0) << "edges should be soft";
}

TEST(RgbaImage, ShrinkingAveragesDetailInsteadOfSkippingIt) {
  // One-pixel stripes shrunk four times read as their average grey.
  RgbaImage stripes(64, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) stripes.at(x, y) = x % 2 ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 0, 255};
  const RgbaImage out = stripes.resized(16, 2);
  for (int x = 2; x < 14; ++x) EXPECT_NEAR(out.at(x, 1).r, 128, 8) << x;
}

TEST(RgbaImage, EmptySizesGiveAnEmptyImage) {
  const RgbaImage image(4, 4, {1, 2, 3, 4});
  EXPECT_TRUE(image.resized(0, 4).empty());
  EXPECT_TRUE(image.resized(4, -1).empty());
  EXPECT_TRUE(RgbaImage().resized(4, 4).empty());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(RgbaImage, ShapeIsWhiteWithTheAlphaOfTheFullResize) {
  RgbaImage image(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      image.at(x, y) = {static_cast<std::uint8_t>(x * 12), 40, 200, static_cast<std::uint8_t>(x < 10 ? 255 : y * 12)};
  const RgbaImage full = image.resized(33, 27), shape = image.resizedShape(33, 27);
  for (int y = 0; y < 27; ++y)
    for (int x = 0; x < 33; ++x) {
      EXPECT_EQ(shape.at(x, y).a, full.at(x, y).a) << x << "," << y;
      EXPECT_EQ(shape.at(x, y).r & shape.at(x, y).g & shape.at(x, y).b, 255);
    }
}

// A large result is made in bands of rows on several threads: every row is
// there, in its place, as a row made alone would be.
TEST(RgbaImage, LargeResizeMadeInBandsHasEveryRowInItsPlace) {
  RgbaImage image(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      image.at(x, y) = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128, 255};
  const RgbaImage out = image.resized(640, 640);
  const std::vector<std::uint8_t> alpha = image.resizedAlpha(640, 640);
  ASSERT_EQ(out.height(), 640);
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 640; ++x) {
      // Red follows the column alone, green the row alone.
      ASSERT_EQ(out.at(x, y).r, out.at(x, 0).r) << x << "," << y;
      ASSERT_EQ(out.at(x, y).g, out.at(0, y).g) << x << "," << y;
      ASSERT_EQ(out.at(x, y).a, 255) << x << "," << y;
      ASSERT_EQ(alpha[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)], 255) << x << "," << y;
    }
  for (int y = 1; y < 640; ++y) ASSERT_GE(out.at(0, y).g, out.at(0, y - 1).g) << y;
  EXPECT_LT(out.at(0, 0).g, 8);
  EXPECT_GT(out.at(0, 639).g, 240);
}

}  // namespace
}  // namespace eng
