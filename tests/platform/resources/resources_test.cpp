/*
 * Checks how Resources turns asset paths into file contents or file locations, against a real
 * folder built on disk for each test. The fixture fills the folder and points Resources at it,
 * while LogCapture collects what is logged, so a test can compare both the answer and the lines
 * written.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <fstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

// A throw-away asset folder with one file of each kind.
class ResourcesTest : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so Resources is handed the root before the
  // folder exists; the first write() creates it.
  ResourcesTest() {
    log.setEchoToStderr(false);
    write("Json/cfg/AdCfg.json", R"({"scenes": ["main_reward"]})");
    write("Json/cfg/admob_test_devices.txt", "device-1\ndevice-2\n");
    write("Json/both.json", "{}");
    write("Json/both.txt", "plain");
    write("Json/broken.json", "{\n  \"a\": 1,\n  oops\n}");
    write("Images/panel.png", "png");
    write("Sounds/click.wav", "wav");
    write("Sounds/tune.ogg", "ogg");
    write("Video/promo1.mp4", "mp4");
    write("outside.txt", "");  // sits in the root: reachable, unlike anything above it
  }
  ~ResourcesTest() override { fs::remove_all(root); }

  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }

  // Named after the running test, so that different tests run side by side do not share or delete
  // one folder.
  fs::path root = fs::temp_directory_path() /
                  ("glyph_resources_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  Log log;
  LogCapture capture{log};
  Resources resources{root, log};
};

TEST_F(ResourcesTest, ReadsTextAndJsonByPathWithoutExtension) {
  EXPECT_EQ(resources.text("Json/cfg/AdCfg"), R"({"scenes": ["main_reward"]})");
  EXPECT_EQ(resources.text("Json/cfg/admob_test_devices"), "device-1\ndevice-2\n");
  EXPECT_EQ(resources.text("Json/both"), "{}");  // .json is tried before .txt
  // An empty file answers an empty string, which differs from the none of a missing file.
  EXPECT_EQ(resources.text("outside"), "");
  auto cfg = resources.json("Json/cfg/AdCfg");
  ASSERT_TRUE(cfg);
  EXPECT_EQ((*cfg)["scenes"][0], "main_reward");
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ResourcesTest, AnswersFilesForImagesSoundsAndClips) {
  EXPECT_EQ(resources.imagePath("Images/panel"), root / "Images/panel.png");
  EXPECT_EQ(resources.soundPath("Sounds/click"), root / "Sounds/click.wav");
  EXPECT_EQ(resources.soundPath("Sounds/tune"), root / "Sounds/tune.ogg");
  EXPECT_EQ(resources.clipPath("Video/promo1"), root / "Video/promo1.mp4");
  EXPECT_EQ(resources.clipPath("Video/promo1.mp4"), root / "Video/promo1.mp4");  // named with its extension
}

TEST_F(ResourcesTest, MissingResourceAnswersNoneAndNamesThePath) {
  EXPECT_FALSE(resources.text("Json/promo/GooglePlayPromo"));
  EXPECT_TRUE(capture.contains("Json/promo/GooglePlayPromo"));
  EXPECT_FALSE(resources.json("Json/cfg/admob_test_devices"));  // text only, not JSON
  EXPECT_FALSE(resources.clipPath("Video/none"));
  EXPECT_TRUE(capture.contains("missing clip resource: Video/none"));
  EXPECT_FALSE(resources.soundPath("Images/panel"));  // wrong kind
  // One line for each of the four failed calls above.
  EXPECT_EQ(capture.lines().size(), 4u);
}

TEST_F(ResourcesTest, SyntaxErrorIsLoggedWithLineAndColumn) {
  EXPECT_FALSE(resources.json("Json/broken"));
  EXPECT_TRUE(capture.contains("Json/broken line 3, column 3")) << capture.lines().at(0).text;
}

TEST_F(ResourcesTest, PathsMayNotLeaveTheRoot) {
  // Lands beside the root, so the file exists and a refusal comes from the path check. The
  // destructor clears the root alone, hence the removal at the end.
  write("../glyph_secret.txt", "secret");
  for (const char* path : {"../glyph_secret", "Json/../../glyph_secret", "/etc/hostname", "Json//cfg/AdCfg",
                           "./Json/cfg/AdCfg", "Json\\cfg\\AdCfg", "C:/x", ""}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::isValidPath(path));
    EXPECT_FALSE(resources.text(path));
  }
  EXPECT_TRUE(capture.contains("resource path rejected"));
  fs::remove(root.parent_path() / "glyph_secret.txt");
}

}  // namespace
}  // namespace eng
