/*
 * Checks how settings are loaded from two JSON files, the game's own and a player's override laid
 * over it, and how typed reads fall back to the caller's default. Trouble with a file or a value
 * shows up as a log message and not as an exception, so the tests look at the values and the
 * captured log together. A name that starts with a slash is a path into nested objects; other
 * names are top-level keys.
 */
#include "platform/store/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() { log_.setEchoToStderr(false); }

  // Replaces an existing file of that name and closes it before returning, so load sees the whole
  // text.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::filesystem::path path = dir_ / name;
    std::ofstream(path) << text;
    return path;
  }

  testing::TempDir dir_;
  Log log_;
  LogCapture capture_{log_};
};

TEST_F(SettingsTest, OverrideIsLaidOverTheGameFileKeyByKey) {
  auto game = write("game.json", R"({
    "privacy_url": "https://example.com/privacy",
    "store_id_ios": "111",
    "hint_delay": 5,
    "ads": {"app_id": "game-app", "test_mode": false, "units": ["a", "b"]},
    "legacy": "gone soon"
  })");
  auto player = write("settings.json", R"({
    "store_id_ios": "222",
    "ads": {"test_mode": true, "units": ["c"]},
    "legacy": null,
    "volume": 0.5
  })");
  // The second file wins where both have a key: store_id_ios goes from 111 to 222, hint_delay
  // stays 5 because the override lacks it, and volume is added.
  Settings settings = Settings::load(game, player, log_);

  EXPECT_EQ(settings.getString("privacy_url", ""), "https://example.com/privacy");
  EXPECT_EQ(settings.getString("store_id_ios", ""), "222");
  EXPECT_EQ(settings.getInt("hint_delay", 0), 5);
  EXPECT_EQ(settings.getFloat("volume", 1.0f), 0.5f);
  // Nested objects merge; lists are replaced whole.
  EXPECT_EQ(settings.getString("/ads/app_id", ""), "game-app");
  EXPECT_TRUE(settings.getBool("/ads/test_mode", false));
  EXPECT_EQ(settings.json("ads")["units"], nlohmann::json::array({"c"}));
  EXPECT_FALSE(settings.json().contains("legacy")) << "null in the override removes a key";
  EXPECT_TRUE(capture_.lines().empty());
}

TEST_F(SettingsTest, MissingAndWronglyTypedValuesAnswerTheDefault) {
  Settings empty;
  EXPECT_EQ(empty.getString("privacy_url", "fallback"), "fallback");
  // An absent key gives a null value, not an exception.
  EXPECT_TRUE(empty.json("anything").is_null());

  Settings none = Settings::load(dir_ / "absent.json", dir_ / "also_absent.json", log_);
  EXPECT_EQ(none.getInt("hint_delay", 5), 5);
  EXPECT_TRUE(capture_.lines().empty()) << "missing files are normal";

  // Near misses, none of them converted: digits in quotes, a bool for a float, 1 for a bool, a
  // number above the int maximum of 2147483647, and a number for a string.
  auto game = write("game.json", R"({"count": "3", "ratio": true, "flag": 1, "big": 4000000000, "name": 7})");
  Settings settings = Settings::load(game, {}, log_);
  EXPECT_EQ(settings.getInt("count", -1), -1);
  EXPECT_EQ(settings.getFloat("ratio", -1.0f), -1.0f);
  EXPECT_FALSE(settings.getBool("flag", false));
  EXPECT_EQ(settings.getInt("big", -1), -1);
  EXPECT_EQ(settings.getString("name", "d"), "d");
  EXPECT_EQ(settings.getString("/no/such/path", "d"), "d");
  // Six reads but five messages: the wrongly typed or oversized values are reported, while the
  // path that leads nowhere is silent.
  EXPECT_EQ(capture_.count("using the default"), 5u);
  EXPECT_TRUE(capture_.contains("\"count\" is a string"));
}

TEST_F(SettingsTest, MalformedFileIsReportedWithItsPlaceAndIgnored) {
  auto game = write("game.json", R"({"store_id_ios": "111", "privacy_url": "https://example.com/privacy"})");
  struct Case {
    const char* text;
    const char* place;  // file:line:column of the error
  };
  const Case cases[] = {
      {"{\n  \"store_id_ios\": \"222\",\n  \"privacy_url\" \"x\"\n}", ":3:"},
      {"{\"store_id_ios\": \"222\"", ":1:"},
      {"[\"store_id_ios\", \"222\"]", nullptr},  // valid JSON, but not an object
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Drops the previous row's messages, so the single line counted below belongs to this row.
    capture_.clear();
    auto player = write("settings.json", c.text);
    Settings settings = Settings::load(game, player, log_);

    EXPECT_EQ(settings.getString("store_id_ios", ""), "111") << "the game's values stay";
    ASSERT_EQ(capture_.lines().size(), 1u);
    EXPECT_EQ(capture_.lines().front().level, LogLevel::Warning);
    std::string expected = player.string() + (c.place ? c.place : "");
    EXPECT_TRUE(capture_.contains(expected)) << capture_.lines().front().text;
  }
}

// Files a player's machine may hold under the override's name: each is
// refused with a line naming it, at once, and the game's values stay.
TEST_F(SettingsTest, AnOverrideThatIsNoSaneFileIsRefusedAtOnce) {
  auto game = write("game.json", R"({"store_id_ios": "111", "ads": {"app_id": "a"}})");
  const std::filesystem::path player = dir_ / "settings.json";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* said;
  };
  const Case cases[] = {
      // Merging would recurse once per level and overflow the stack.
      {"100,000 nested lists",
       [&] { write("settings.json", "{\"ads\": " + std::string(100000, '[') + std::string(100000, ']') + "}"); },
       ":1:"},
      {"deep nesting under a key nobody reads",
       [&] { write("settings.json", "{\n \"_x\": " + std::string(300, '{') + std::string(300, '}') + "}"); }, ":2:"},
      // Opening a pipe with no writer would block the start for ever.
      {"a named pipe", [&] { ASSERT_EQ(mkfifo(player.c_str(), 0644), 0); }, "not a regular file"},
      // Read until memory runs out.
      {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", player); },
       "not a regular file"},
      {"a folder", [&] { std::filesystem::create_directory(player); }, "a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    capture_.clear();
    // Clears what the previous row left, as making a pipe or a link fails where something already
    // exists. remove_all deletes a link itself, not its target.
    std::filesystem::remove_all(player);
    c.make();
    Settings settings = Settings::load(game, player, log_);
    EXPECT_EQ(settings.getString("store_id_ios", ""), "111");
    // The first row's override also has an ads key; a refused file must not replace any part of
    // the game's object.
    EXPECT_EQ(settings.getString("/ads/app_id", ""), "a");
    ASSERT_EQ(capture_.lines().size(), 1u);
    EXPECT_EQ(capture_.lines().front().level, LogLevel::Warning);
    EXPECT_TRUE(capture_.contains(player.string())) << capture_.lines().front().text;
    EXPECT_TRUE(capture_.contains(c.said)) << capture_.lines().front().text;
  }
}

// The shipped file must parse, and every key in it must be documented.
TEST_F(SettingsTest, GameFileParsesAndDocumentsEveryKey) {
  std::filesystem::path game = std::filesystem::path(GLYPH_ASSET_DIR) / "settings.json";
  Settings settings = Settings::load(game, {}, log_);
  EXPECT_TRUE(capture_.lines().empty());

  const nlohmann::json& doc = settings.json("_doc");
  // A missing _doc reads as null, so the test stops here instead of reporting key after key.
  ASSERT_TRUE(doc.is_object());
  // Top-level keys are compared; keys inside nested objects are not looked at.
  for (const auto& [key, value] : settings.json().items()) {
    if (key == "_doc") continue;
    EXPECT_TRUE(doc.contains(key)) << "undocumented key " << key;
  }
  EXPECT_TRUE(settings.getString("privacy_url", "").starts_with("https://"));
  EXPECT_FALSE(settings.getString("store_id_android", "").empty());
  EXPECT_FALSE(settings.getString("store_id_ios", "").empty());
}

}  // namespace
}  // namespace eng
