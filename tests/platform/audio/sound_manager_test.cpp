/*
 * Checks what the sound manager records and logs when nothing can be heard. The parameterized
 * tests run twice, without a device and on the dummy driver, and expect the same records from
 * both. Each builds its own manager on the fixture's resources, then reads the play records and
 * the captured log. The later tests name a mixer library that cannot be used, and count haptic
 * impacts.
 */
#include "platform/audio/sound_manager.h"

#include <gtest/gtest.h>

#include "platform/audio/haptics.h"

namespace eng {
namespace {

// The game's real sound assets, through a manager without a device and one
// on the audio driver that plays to nowhere.
class SoundManagerTest : public ::testing::TestWithParam<bool> {
 protected:
  SoundManagerTest() { log.setEchoToStderr(false); }

  // The parameter decides only whether a device is opened; the driver name is the same in both
  // runs.
  SoundManager::Options options() const {
    SoundManager::Options o;
    o.openDevice = GetParam();
    o.driver = "dummy";
    return o;
  }

  Log log;
  LogCapture capture{log};
  Resources resources{GLYPH_ASSET_DIR, log};
};

TEST_P(SoundManagerTest, RecordsWhatPlaysAndSaysOnceThatItIsSilent) {
  SoundManager sound(resources, options());
  // Holds on the dummy driver as well: an open device that plays to nowhere does not count as
  // audible.
  EXPECT_FALSE(sound.audible());
  sound.play("select", 1.0f);
  sound.play("success", 0.5f);
  sound.play("fail", 2.0f);  // clamped
  sound.play("select");

  ASSERT_EQ(sound.played().size(), 4u);
  EXPECT_EQ(sound.played()[1].name, "success");
  EXPECT_EQ(sound.played()[1].volume, 0.5f);
  EXPECT_EQ(sound.played()[2].volume, 1.0f);
  EXPECT_EQ(sound.playCount("select"), 2u);
  // Four plays give one message, so a silent game does not fill its log.
  EXPECT_EQ(capture.count("sounds are silent"), 1u);
  EXPECT_FALSE(capture.contains("cannot decode"));  // every shipped sound decodes
}

TEST_P(SoundManagerTest, UnknownSoundIsLoggedOnceAndNotRecorded) {
  SoundManager sound(resources, options());
  sound.play("applause");
  sound.play("applause");
  // The name is looked up before anything is recorded, so a misspelt sound cannot pass for one
  // that was played.
  EXPECT_EQ(sound.playCount("applause"), 0u);
  EXPECT_EQ(capture.count("no sound named \"applause\""), 1u);
}

TEST_P(SoundManagerTest, PlaylistsStartOnceAndStopTogether) {
  SoundManager sound(resources, options());
  sound.playPlaylist("bgm");
  sound.playPlaylist("bgm");  // already playing: goes on undisturbed
  sound.update();
  EXPECT_EQ(sound.currentPlaylist(), "bgm");
  // Playlists are recorded with the prefix "playlist:", which keeps them apart from sounds of the
  // same name. The second call added nothing.
  EXPECT_EQ(sound.playCount("playlist:bgm"), 1u);
  EXPECT_FALSE(capture.contains("cannot decode"));

  sound.stopAllPlaylists();
  EXPECT_FALSE(sound.currentPlaylist());
  sound.playPlaylist("bgm");
  // After a stop the same playlist counts as a new start, so the count goes from 1 to 2.
  EXPECT_EQ(sound.playCount("playlist:bgm"), 2u);

  // An unknown name is logged and leaves the current playlist in place.
  sound.playPlaylist("disco");
  EXPECT_EQ(sound.currentPlaylist(), "bgm");
  EXPECT_TRUE(capture.contains("no playlist named \"disco\""));
}

TEST_P(SoundManagerTest, PausingHoldsTheMusicAndTheSoundsUntilResumed) {
  SoundManager sound(resources, options());
  sound.playPlaylist("bgm");
  sound.pause();
  // Pauses do not add up: the single resume() below ends both.
  sound.pause();
  EXPECT_TRUE(sound.paused());
  sound.play("select");  // recorded, not heard
  sound.update();
  EXPECT_EQ(sound.playCount("select"), 1u);
  EXPECT_EQ(sound.currentPlaylist(), "bgm");

  sound.resume();
  EXPECT_FALSE(sound.paused());
  EXPECT_EQ(sound.currentPlaylist(), "bgm");
  EXPECT_EQ(sound.playCount("playlist:bgm"), 1u);  // went on, not started again
  // On the dummy driver the mixer was opened with everything pausing needs.
  EXPECT_FALSE(capture.contains("lacks"));
  // The message comes from opening the dummy driver, so it must appear in that run and be absent
  // in the one without a device.
  EXPECT_EQ(capture.contains("plays to nowhere"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Device, SoundManagerTest, ::testing::Bool(),
                         [](const auto& each) { return each.param ? "DummyDriver" : "NoDevice"; });

// One library does not exist and the other loads but lacks the mixer's functions. Both must leave
// a working, silent manager that still records sounds and playlists and logs the reason.
TEST(SoundManagerWithoutMixer, StaysSilentAndSaysWhy) {
  const struct {
    const char* library;
    const char* why;
  } cases[] = {
      {"libno-such-mixer.so.7", "libno-such-mixer.so.7"},
      {"libc.so.6", "libc.so.6 lacks Mix_Init"},  // a library, but not the mixer
  };
  for (const auto& c : cases) {
    Log log;
    log.setEchoToStderr(false);
    LogCapture capture(log);
    Resources resources(GLYPH_ASSET_DIR, log);
    SoundManager sound(resources, {.openDevice = true, .driver = "dummy", .library = c.library});
    EXPECT_FALSE(sound.audible());
    sound.play("select");
    sound.playPlaylist("bgm");
    sound.update();
    EXPECT_EQ(sound.playCount("select"), 1u);
    EXPECT_EQ(sound.currentPlaylist(), "bgm");
    EXPECT_TRUE(capture.contains("the sound mixer cannot be loaded")) << c.library;
    EXPECT_TRUE(capture.contains(c.why)) << c.library;
  }
}

TEST(Haptics, MediumImpactsAreLoggedAndCounted) {
  Log log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  Haptics haptics(log);
  haptics.mediumImpact();
  haptics.mediumImpact();
  EXPECT_EQ(haptics.mediumImpacts(), 2u);
  EXPECT_EQ(capture.count("haptic: medium impact"), 2u);
}

}  // namespace
}  // namespace eng
