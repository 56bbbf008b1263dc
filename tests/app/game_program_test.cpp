// The glyph program playing the game: the options that shape its start (a
// deep link, another content folder), and the built binary run headless on
// the real game and on game scenes it must refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/contact_sheet.h"
#include "app/options.h"
#include "platform/base/log.h"
#include "platform/render/png_file.h"
#include "tests/app/program_fixture.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;

// Covers both spellings of a value: --deep-link takes the next word, --assets= carries it behind
// the equals sign. The link has '=' and '&' of its own and must come out whole.
TEST(GameOptions, DeepLinkAndAssetsAreRead) {
  const std::vector<std::string_view> args = {"--deep-link", "https://glyph.example/open?utm_campaign=spring&x=1",
                                              "--assets=/opt/content"};
  const ParsedOptions p = parseOptions(args);
  ASSERT_EQ(p.outcome, ParsedOptions::Outcome::Run) << p.error;
  EXPECT_EQ(p.options.deepLink, "https://glyph.example/open?utm_campaign=spring&x=1");
  EXPECT_EQ(p.options.assetDir, fs::path("/opt/content"));
  EXPECT_FALSE(parseOptions({}).options.deepLink);

  // Ways of leaving the value out: nothing after the option, nothing behind '=', or another option
  // where the value belongs. In the third case --headless must not be swallowed as the link.
  for (const std::vector<std::string_view>& bad :
       {std::vector<std::string_view>{"--deep-link"}, {"--deep-link="}, {"--deep-link", "--headless"}, {"--assets"}}) {
    const ParsedOptions refused = parseOptions(bad);
    EXPECT_EQ(refused.outcome, ParsedOptions::Outcome::Error) << bad.front();
    EXPECT_NE(refused.error.find("needs a value"), std::string::npos) << refused.error;
  }
  EXPECT_NE(usageText("glyph").find("--deep-link URL"), std::string::npos);
  EXPECT_NE(usageText("glyph").find("--assets DIR"), std::string::npos);
}

using testing::ProgramRun;
using testing::readFile;

// Parses a file holding one JSON value per line. A file that cannot be opened gives an empty list,
// so callers must check for what they expect; a line that is not JSON, a blank one included, makes
// parse throw and fails the test.
std::vector<nlohmann::json> jsonLines(const fs::path& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

// run() builds on runWithoutDisplay(), so both use the test's own data directory and a second run
// finds the files of the first. Arguments go to the shell as written: callers quote their own
// paths and links.
class GameProgram : public testing::ProgramFixture {
 protected:
  // The built program, headless on a small frame.
  ProgramRun run(const std::string& args) { return runWithoutDisplay("--headless --size 90x160 " + args); }

  // The same without asking for headless: the program finds no display.
  ProgramRun runWithoutDisplay(const std::string& args) {
    return runGlyph("--data-dir '" + data().string() + "' " + args);
  }
};

TEST_F(GameProgram, ADeepLinkOnTheCommandLineBecomesTheAttribution) {
  // Long enough for the analytics service's start-up check to complete.
  const ProgramRun r = run("--frames 45 --deep-link 'https://glyph.example/open?utm_campaign=spring&utm_source=ads'");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  std::vector<std::string> events;
  nlohmann::json attribution;
  for (const nlohmann::json& line : jsonLines(data() / "analytics.jsonl")) {
    if (line.at("kind") != "event") continue;
    events.push_back(line.at("name"));
    if (line.at("name") == "custom_attribution_confirm") attribution = line.at("params");
  }
  ASSERT_FALSE(attribution.is_null()) << readFile(data() / "analytics.jsonl");
  // Parameters are compared by position, so their order is part of the expectation. The campaign
  // comes from utm_campaign; the expected source is "fb", not the link's "ads".
  EXPECT_EQ(attribution.at(0), (nlohmann::json{{"name", "campaign"}, {"string", "spring"}}));
  EXPECT_EQ(attribution.at(1), (nlohmann::json{{"name", "source"}, {"string", "fb"}}));
  EXPECT_EQ(attribution.at(2), (nlohmann::json{{"name", "medium"}, {"string", "cpc"}}));
  // front() needs a non-empty list, which the null check above ensures: attribution is filled only
  // after an event was pushed.
  EXPECT_EQ(events.front(), "game_start");
  const std::vector<nlohmann::json> social = jsonLines(data() / "social.jsonl");
  // Whole JSON objects are compared, so the record must carry these two fields and no others, with
  // the link unchanged.
  EXPECT_NE(std::find(social.begin(), social.end(),
                      nlohmann::json{{"kind", "deep_link"},
                                     {"url", "https://glyph.example/open?utm_campaign=spring&utm_source=ads"}}),
            social.end());
}

TEST_F(GameProgram, AGameSceneWithErrorsIsRefusedWithTheirText) {
  struct Case {
    const char* name;
    const char* scene;
    const char* message;  // a fragment of the error text
  };
  const Case cases[] = {
      {"unknown component", R"({"objects": [{"name": "board", "components": [{"type": "NoSuchPart"}]}]})",
       "Scenes/game.json: board: components[0]: unknown component type \"NoSuchPart\""},
      {"syntax error", "{\"objects\": [\n  {\"name\": \"board\",\n}", "Scenes/game.json"},
  };
  for (const Case& c : cases) {
    // A content folder per case, so no scene is left over from the one before. The names contain
    // spaces, which is why the path is quoted on the command line.
    const fs::path assets = dir / "assets" / c.name;
    fs::create_directories(assets / "Scenes");
    // The unnamed stream closes at the end of the statement, so the scene is written out before
    // the program starts.
    std::ofstream(assets / "Scenes" / "game.json") << c.scene;
    const ProgramRun r = run("--frames 2 --assets '" + assets.string() + "'");
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find("glyph: the game cannot start"), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
  }

  // An assets folder that does not exist ends with exit code 2, unlike a refused scene, which ends
  // with 1.
  const ProgramRun missing = run("--frames 1 --assets '" + (dir / "nowhere").string() + "'");
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  EXPECT_NE(missing.output.find("cannot read the assets folder"), std::string::npos) << missing.output;
}

// The words "shown=.. score=.. iq=.. title=.." after a line's prefix.
std::string progressWords(const std::string& output, const std::string& prefix) {
  std::smatch m;
  // The prefix joins the pattern unescaped, so it must hold no regex characters; the two used here
  // have just letters, a hyphen and a colon. Group 1 leaves the prefix out, so lines with
  // different prefixes can be compared.
  const std::regex line(prefix + R"( (shown=\d+ score=\d+ iq=\d+ title=\d+))");
  return std::regex_search(output, m, line) ? m[1].str() : std::string();
}

TEST_F(GameProgram, WithoutADisplayItPlaysByItselfAndLeavesAContactSheetWithItsSummary) {
  constexpr int kLevels = 4;
  // Not called through run(), which would add --headless: the "no display" message is part of the
  // test.
  const ProgramRun r = runWithoutDisplay("--size 180x320 --headless-autoplay " + std::to_string(kLevels) +
                                         " --mistakes 0.5 --no-draw --seed 3");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;

  const fs::path sheet = data() / "autoplay" / "contact-sheet.png";
  const fs::path summary = data() / "autoplay" / "contact-sheet.txt";
  EXPECT_NE(r.output.find("contact sheet of 4 levels: " + sheet.string()), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(summary.string()), std::string::npos) << r.output;

  // The summary holds each level's line as it was printed, then the totals.
  std::istringstream text(readFile(summary));
  std::vector<std::string> levels;
  for (std::string line; std::getline(text, line);)
    if (line.starts_with("level ")) {
      levels.push_back(line);
      EXPECT_NE(r.output.find("autoplay: " + line), std::string::npos) << line;
    }
  EXPECT_EQ(levels.size(), static_cast<std::size_t>(kLevels)) << readFile(summary);
  EXPECT_NE(readFile(summary).find("autoplay: 4 levels: "), std::string::npos) << readFile(summary);

  // One picture per level, drawn although nothing else was: every cell holds
  // more than the sheet's backdrop.
  eng::Log log;
  const auto image = eng::loadImageFile(sheet, log);
  ASSERT_TRUE(image) << sheet;
  // The sheet's gap and heading height, in pixels.
  constexpr int kGap = 12, kHeading = 56, kThumb = autoplay::ContactSheet::kThumbWidth;
  // One gap on the left, then a picture and a gap per level: 12 + 4 * (kThumb + 12) pixels.
  ASSERT_EQ(image->width(), kGap + kLevels * (kThumb + kGap));
  for (int i = 0; i < kLevels; ++i) {
    // The middle column of picture i, 200 pixels below the heading: y = 56 + 200 = 256. Picture 1
    // starts at x = 12 + kThumb + 12.
    const eng::Rgba8 middle = image->at(kGap + i * (kThumb + kGap) + kThumb / 2, kHeading + 200);
    EXPECT_NE(middle, (eng::Rgba8{34, 38, 52, 255})) << "level " << i << " has no picture";
  }

  // What the game stored is what the player expected it to.
  const std::string expected = progressWords(r.output, "autoplay-progress:");
  // progressWords() gives an empty string when nothing matches; without this check two missing
  // lines would compare equal.
  ASSERT_FALSE(expected.empty()) << r.output;
  // A second process on the same data directory, so the numbers come from what the first run
  // saved, not from its memory.
  const ProgramRun stored = runWithoutDisplay("--print-progress");
  ASSERT_EQ(stored.exitCode, 0) << stored.output;
  EXPECT_EQ(progressWords(stored.output, "stored-progress:"), expected) << stored.output;
}

}  // namespace
}  // namespace glyph
