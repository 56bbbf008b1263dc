/*
 * Round-trips pictures through savePng, saveFramePng and loadImageFile, then drives the failing
 * paths and looks at what reached the log. Two generated pictures, one tiny and one frame-sized,
 * supply the pixels for the writing tests. Files live under a TempDir local to the test, apart
 * from one write to a device. The failing cases silence the log's echo and read messages through a
 * LogCapture, which has to exist before the call whose message is wanted.
 */
#include "platform/render/png_file.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "render_test_support.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// The factors keep the channels inside a byte: at x = 4 red is 200 and alpha is 15, and green ends
// at 200 for y = 2. Alpha differs from column to column, so lost or scaled alpha shows up.
RgbaImage sample() {
  RgbaImage image(5, 3);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.at(x, y) = {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                        static_cast<std::uint8_t>(255 - x * 60)};
  return image;
}

// A frame's worth of rows, so that a quick write cuts it into bands: flat
// runs, gradients, and noise.
RgbaImage large() {
  RgbaImage image(301, 777);
  std::uint32_t noise = 12345;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Unsigned overflow wraps by definition and the seed is fixed, so repeated calls give the
      // same picture. The top byte is taken because the low bits of such a generator repeat after
      // short periods.
      noise = noise * 1103515245u + 12345u;
      const auto n = static_cast<std::uint8_t>(noise >> 24);
      // Rows 0 to 199 are flat, 200 to 499 a gradient and the rest noise. The casts wrap on
      // purpose, so x = 300 is stored as 44.
      image.at(x, y) = y < 200   ? Rgba8{236, 242, 250, 255}
                       : y < 500 ? Rgba8{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 200}
                                 : Rgba8{n, static_cast<std::uint8_t>(n ^ 0x5a), static_cast<std::uint8_t>(x * y), n};
    }
  return image;
}

TEST(PngFile, WrittenPictureReadsBackPixelForPixelWithItsAlphaHoweverPacked) {
  testing::TempDir dir;
  Log log;
  for (const RgbaImage& image : {sample(), large()})
    for (const PngPacking packing : {PngPacking::Small, PngPacking::Fast}) {
      // Naming by packing and height gives four separate paths, such as fast/3.png and
      // small/777.png, so no round trip can read back another one's file.
      const auto file =
          dir / (packing == PngPacking::Fast ? "fast" : "small") / (std::to_string(image.height()) + ".png");
      ASSERT_TRUE(savePng(image, file, log, packing));  // the folder is made
      const auto back = loadImageFile(file, log);
      ASSERT_TRUE(back);
      // The sizes are asserted before the loop because it indexes the loaded picture with the
      // original's bounds.
      ASSERT_EQ(back->width(), image.width());
      ASSERT_EQ(back->height(), image.height());
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) EXPECT_EQ(back->at(x, y), image.at(x, y)) << x << "," << y;
    }
}

// A frame the software renderer drew in memory is written from its own
// pixels, in their order, and reads back as its capture does.
TEST(PngFile, FrameInMemoryIsWrittenAsItsCaptureReads) {
  testing::TempDir dir;
  Log log;
  testing::HeadlessRenderer headless({301, 777});
  ASSERT_TRUE(headless.target) << "no headless renderer";
  SDL_Surface* frame = headless.target->softwareSurface();
  ASSERT_NE(frame, nullptr);
  const RgbaImage pattern = large();
  for (int y = 0; y < frame->h; ++y) {
    // The pitch counts bytes and may include padding after a row, so the step is made on a byte
    // pointer before the cast to whole pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) + y * frame->pitch);
    for (int x = 0; x < frame->w; ++x) {
      const Rgba8 p = pattern.at(x, y);
      row[x] = SDL_MapRGBA(frame->format, p.r, p.g, p.b, p.a);
    }
  }
  // Taken after the pattern is in the surface. The capture, not the pattern, is the expected
  // picture, so whatever the surface format does to a colour affects both sides alike.
  const RgbaImage captured = headless.target->capture();
  for (const PngPacking packing : {PngPacking::Small, PngPacking::Fast}) {
    const auto file = dir / (packing == PngPacking::Fast ? "fast.png" : "small.png");
    ASSERT_TRUE(saveFramePng(*headless.target, file, log, packing));
    const auto back = loadImageFile(file, log);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), captured.width());
    ASSERT_EQ(back->height(), captured.height());
    for (int y = 0; y < captured.height(); ++y)
      for (int x = 0; x < captured.width(); ++x) ASSERT_EQ(back->at(x, y), captured.at(x, y)) << x << "," << y;
  }
}

TEST(PngFile, FilesThatAreNoPictureAreRefusedWithTheFileNamed) {
  testing::TempDir dir;
  Log log;
  log.setEchoToStderr(false);
  ASSERT_TRUE(savePng(sample(), dir / "whole.png", log));
  std::ifstream whole(dir / "whole.png", std::ios::binary);
  // A real PNG is the source of the cut case: its first half starts as a valid file does and then
  // just ends.
  const std::string bytes((std::istreambuf_iterator<char>(whole)), {});
  const struct {
    const char* name;
    std::string content;
  } cases[] = {{"text.png", "not a picture"}, {"empty.png", ""}, {"cut.png", bytes.substr(0, bytes.size() / 2)}};
  for (const auto& c : cases) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / c.name, std::ios::binary) << c.content;
    // A new capture per case, so that a name logged for an earlier file cannot satisfy the check.
    LogCapture capture(log);
    EXPECT_FALSE(loadImageFile(dir / c.name, log)) << c.name;
    EXPECT_TRUE(capture.contains(c.name)) << c.name;
  }
  LogCapture capture(log);
  EXPECT_FALSE(loadImageFile(dir / "missing.png", log));
  EXPECT_TRUE(capture.contains("missing.png"));
}

TEST(PngFile, UnwritablePlaceIsAFailureNotACrash) {
  testing::TempDir dir;
  Log log;
  log.setEchoToStderr(false);
  // A plain file stands where the paths below need a folder, so the folder can be neither found
  // nor made.
  std::ofstream(dir / "file") << "x";
  LogCapture capture(log);
  EXPECT_FALSE(savePng(sample(), dir / "file/shot.png", log));
  EXPECT_TRUE(capture.contains("cannot write"));
  EXPECT_FALSE(savePng(sample(), dir / "file/fast.png", log, PngPacking::Fast));
  // Looks for the file name, since "cannot write" is already in the capture from the first
  // attempt.
  EXPECT_TRUE(capture.contains("file/fast.png"));
  // The folder is writable here, so it is the picture without pixels that gets refused.
  EXPECT_FALSE(savePng(RgbaImage{}, dir / "empty.png", log));
}

// A write that fails part of the way never costs what was there: an old
// picture stays whole, and a device the player named stays a device.
TEST(PngFile, AFailedWriteLeavesTheTargetAsItWas) {
  testing::TempDir dir;
  Log log;
  log.setEchoToStderr(false);
  const std::filesystem::path shot = dir / "shot.png";
  ASSERT_TRUE(savePng(sample(), shot, log));
  const auto before = std::filesystem::file_size(shot);
  // The new picture cannot be written beside the old one.
  std::filesystem::create_directory(shot.string() + "." + std::to_string(::getpid()) + ".new");
  LogCapture capture(log);
  // Its size differs from the 5 by 3 sample, which helps the file size comparison notice a
  // replaced picture.
  RgbaImage larger(64, 64);
  EXPECT_FALSE(savePng(larger, shot, log));
  EXPECT_TRUE(capture.contains("cannot write " + shot.string()));
  ASSERT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(std::filesystem::file_size(shot), before);
  EXPECT_TRUE(loadImageFile(shot, log));

  // Every write to it fails with a full disk.
  capture.clear();
  // The device opens normally and only the writes fail, so the error comes later than in the
  // blocked case above.
  EXPECT_FALSE(savePng(sample(), "/dev/full", log));
  EXPECT_TRUE(capture.contains("cannot write /dev/full"));
  // A save that renamed a new file over its target, or removed the target on failure, would leave
  // no device here.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace eng
