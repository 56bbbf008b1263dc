/*
 * Checks clip playback against a real clip from the asset directory. A decoder opens a clip by its
 * path and hands back a player, or null with a reason. The tests then drive that player with times
 * in seconds through showAt and compare the picture it holds. The last two tests build decoders of
 * their own, one over a temporary directory with damaged files and one with a library name that
 * does not exist, and read the refusal from both the error text and the captured log.
 */
#include "platform/video/clip_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/base/log.h"
#include "platform/resources/resources.h"
#include "platform/video/video_decoder.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// One of the game's own clips: 4 s at 24 frames a second, 360 x 640.
constexpr const char* kClip = "Video/ad_brain_quiz";

class ClipPlayerTest : public ::testing::Test {
 protected:
  ClipPlayerTest() { log.setEchoToStderr(false); }
  // A refused clip is reported with the decoder's own reason and comes back as null. EXPECT does
  // not end the test, so a test that must stop there asserts on the pointer itself.
  std::unique_ptr<ClipPlayer> open(const char* path = kClip) {
    std::string error;
    auto player = decoder.open(path, error);
    EXPECT_TRUE(player) << error;
    return player;
  }

  // The log comes first because the members below are built from it, and members are destroyed in
  // reverse order, so it outlives them.
  Log log;
  LogCapture captured{log};
  Resources resources{GLYPH_ASSET_DIR, log};
  VideoDecoder decoder{resources, log};
};

// The sizes are compared first: std::equal takes its length from the first picture and would read
// past the end of a smaller second one.
bool samePicture(const RgbaImage& a, const RgbaImage& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.width() * a.height(), b.data());
}

TEST_F(ClipPlayerTest, OpensTheLibrariesOnlyWithTheFirstClipAndShowsItsFirstFrame) {
  EXPECT_FALSE(decoder.libraryLoaded());
  auto player = open();
  ASSERT_TRUE(player);
  EXPECT_TRUE(decoder.libraryLoaded());
  EXPECT_EQ(player->width(), 360);
  EXPECT_EQ(player->height(), 640);
  EXPECT_DOUBLE_EQ(player->frameRate(), 24);
  EXPECT_EQ(player->frameCount(), 96);
  EXPECT_DOUBLE_EQ(player->duration(), 4);
  // The backdrop's upper half in the clip's first pose, as the list file gives it.
  const Rgba8 corner = player->picture().at(4, 4);
  // Theora compression is lossy, so colours are compared with a margin of 12: green passes from
  // 191 to 215.
  EXPECT_NEAR(corner.r, 8, 12);
  EXPECT_NEAR(corner.g, 203, 12);
  EXPECT_NEAR(corner.b, 163, 12);
  EXPECT_EQ(corner.a, 255);
}

TEST_F(ClipPlayerTest, PlaysForwardChangingThePictureOnlyWithTheFrame) {
  auto player = open();
  const RgbaImage first = player->picture();
  const std::uint64_t version = player->pictureVersion();
  // 0.01 s at 24 frames a second is 0.24 of a frame, so the picture stays and showAt answers
  // false. At 1.0 s the player is on frame 24.
  EXPECT_FALSE(player->showAt(0.01));  // still frame 0
  EXPECT_EQ(player->pictureVersion(), version);
  EXPECT_TRUE(player->showAt(1.0));
  EXPECT_GT(player->pictureVersion(), version);
  EXPECT_FALSE(samePicture(first, player->picture()));
  // Back to the start decodes again from the beginning, to the same picture.
  EXPECT_TRUE(player->showAt(0));
  EXPECT_TRUE(samePicture(first, player->picture()));
}

TEST_F(ClipPlayerTest, StopsOnItsLastFrameOrLoopsBackToTheStart) {
  auto once = open();
  auto looped = open();
  looped->setLooping(true);
  const RgbaImage first = looped->picture();

  EXPECT_FALSE(once->finishedAt(3.9));
  // 3.99 s times 24 is 95.76, which is frame 95, the last of the 96. Any later time has to keep
  // this picture.
  once->showAt(3.99);
  const RgbaImage last = once->picture();
  once->showAt(10);
  EXPECT_TRUE(once->finishedAt(10));
  EXPECT_TRUE(samePicture(last, once->picture()));

  looped->showAt(3.9);
  looped->showAt(4.01);  // the first frame of the second round
  // A looping clip has no end, so even 100 s, 25 rounds in, does not count as finished.
  EXPECT_FALSE(looped->finishedAt(100));
  EXPECT_TRUE(samePicture(first, looped->picture()));
}

TEST_F(ClipPlayerTest, ASpeedFactorMovesThroughTheClipFaster) {
  auto fast = open();
  auto normal = open();
  fast->setSpeed(1.5);
  fast->setSpeed(0);  // refused, 1.5 stays
  fast->setSpeed(-2);
  EXPECT_DOUBLE_EQ(fast->speed(), 1.5);
  // One second at speed 1.5 is clip time 1.5 s, frame 36, the same as the normal player at 1.5 s.
  // The 4 s clip is then over after about 2.67 s.
  fast->showAt(1.0);
  normal->showAt(1.5);
  EXPECT_TRUE(samePicture(fast->picture(), normal->picture()));
  EXPECT_TRUE(fast->finishedAt(4.0 / 1.5));
}

TEST_F(ClipPlayerTest, MissingAndBrokenClipsAreRefusedWithTheirReasonLoggedOnce) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "Video");
  std::ofstream(dir / "Video/garbage.ogv") << "this is not a video at all";
  {
    // A real clip cut off after its first page: headers but no pictures.
    std::ifstream whole(std::string(GLYPH_ASSET_DIR) + "/" + kClip + ".ogv", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the decoder reads it. Binary mode keeps the bytes unchanged.
    std::ofstream(dir / "Video/cut.ogv", std::ios::binary) << bytes.substr(0, 200);
  }
  Resources local(dir.path(), log);
  VideoDecoder localDecoder(local, log);
  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c :
       {Case{"Video/none", "is missing"}, Case{"Video/garbage", "is broken"}, Case{"Video/cut", "is broken"}}) {
    SCOPED_TRACE(c.path);
    // Cleared before both attempts, so that a match comes from the open call just made. The second
    // attempt must still fail, but without logging the reason again.
    captured.clear();
    std::string error;
    EXPECT_FALSE(localDecoder.open(c.path, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(captured.contains(c.reason));
    captured.clear();
    EXPECT_FALSE(localDecoder.open(c.path, error));
    EXPECT_FALSE(captured.contains(c.reason));
  }
}

TEST_F(ClipPlayerTest, AMissingDecoderLibraryRefusesEveryClip) {
  // The first library name is the working default, so the failure comes from the second one. One
  // missing library is enough for libraryLoaded to stay false.
  VideoDecoder broken(resources, log, {VideoDecoder::defaultLibraries().ogg, "libtheora-that-is-not-there.so.9"});
  std::string error;
  EXPECT_FALSE(broken.open(kClip, error));
  EXPECT_NE(error.find("video decoder cannot be opened"), std::string::npos) << error;
  EXPECT_FALSE(broken.libraryLoaded());
  EXPECT_TRUE(captured.contains("clips show their still pictures"));
}

}  // namespace
}  // namespace eng
