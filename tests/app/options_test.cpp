// Reading the glyph program's command line.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace glyph {
namespace {

// Takes the list by value so a test can write it in braces; the words are string literals, which
// outlive the call.
ParsedOptions parse(std::vector<std::string_view> args) { return parseOptions(args); }

// Mixes the two spellings, --frames 5 and --fixed-dt=0.02, on one command line. The order also
// shows that --screenshot-every takes two words, 10 and shots, and leaves --script to be read as
// an option.
TEST(Options, EveryOptionIsRead) {
  const ParsedOptions p = parse({"--data-dir",
                                 "/tmp/g",
                                 "--headless",
                                 "--frames",
                                 "5",
                                 "--fixed-dt=0.02",
                                 "--screenshot",
                                 "out.png",
                                 "--screenshot-every",
                                 "10",
                                 "shots",
                                 "--script",
                                 "play.txt",
                                 "--seed",
                                 "4294967295",
                                 "--size",
                                 "720x1280",
                                 "--autoplay",
                                 "36",
                                 "--mistakes",
                                 "0.25",
                                 "--no-draw",
                                 "--contact-sheet",
                                 "sheet.png",
                                 "--headless-autoplay=12",
                                 "--print-progress",
                                 "--no-contact-sheet"});
  ASSERT_EQ(p.outcome, ParsedOptions::Outcome::Run) << p.error;
  const Options& o = p.options;
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/g"));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 5);
  // An unset step reads as 0 here and fails the comparison.
  EXPECT_FLOAT_EQ(o.fixedDt.value_or(0), 0.02f);
  EXPECT_EQ(o.screenshot, std::filesystem::path("out.png"));
  EXPECT_EQ(o.screenshotEvery, 10);
  EXPECT_EQ(o.screenshotDir, std::filesystem::path("shots"));
  EXPECT_EQ(o.script, std::filesystem::path("play.txt"));
  // 2^32 - 1, the largest 32-bit value; one more is refused among the bad command lines below.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.headlessSize, (FrameSize{720, 1280}));
  EXPECT_EQ(o.autoplay, 36);
  EXPECT_DOUBLE_EQ(o.mistakes, 0.25);
  EXPECT_TRUE(o.noDraw);
  // --contact-sheet and --no-contact-sheet are given together, as are --autoplay and
  // --headless-autoplay. The parser refuses neither pair and records each option by itself.
  EXPECT_EQ(o.contactSheet, std::filesystem::path("sheet.png"));
  EXPECT_EQ(o.headlessAutoplay, 12);
  EXPECT_TRUE(o.printProgress);
  EXPECT_TRUE(o.noContactSheet);
}

TEST(Options, DefaultsWithoutArguments) {
  const ParsedOptions p = parse({});
  ASSERT_EQ(p.outcome, ParsedOptions::Outcome::Run);
  EXPECT_FALSE(p.options.headless);
  // Not given, frames and seed must test false; the size has a default of its own.
  EXPECT_FALSE(p.options.frames);
  EXPECT_FALSE(p.options.seed);
  EXPECT_EQ(p.options.headlessSize, (FrameSize{1080, 1920}));
}

TEST(Options, HelpWinsOverWhatFollows) {
  // --bogus alone is an Error, as the cases below show, so Help here means that a bad word behind
  // --help no longer counts.
  EXPECT_EQ(parse({"--help", "--bogus"}).outcome, ParsedOptions::Outcome::Help);
  EXPECT_EQ(parse({"-h"}).outcome, ParsedOptions::Outcome::Help);
  EXPECT_NE(usageText("glyph").find("--screenshot-every K DIR"), std::string::npos);
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string_view> args;
    const char* reason;  // a fragment of the message
  };
  // Several numbers lie just outside their limits, such as 0 frames or 4294967296 for the seed.
  // "5x" shows that a number with something behind it is refused as a whole, and "nan" that a
  // value which compares false with both limits still does not pass. In "--screenshot-every 10
  // --headless" the next option must not be taken for the folder.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"stray"}, "unknown option 'stray'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "above 0"},
      {{"--frames", "5x"}, "'5x'"},
      {{"--fixed-dt", "-1"}, "--fixed-dt"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--size", "1080"}, "WIDTHxHEIGHT"},
      {{"--size", "8x8"}, "WIDTHxHEIGHT"},
      {{"--size", "100000x100"}, "WIDTHxHEIGHT"},
      {{"--screenshot-every", "10"}, "needs a folder"},
      {{"--screenshot-every", "10", "--headless"}, "needs a folder"},
      {{"--screenshot-every", "0", "dir"}, "above 0"},
      {{"--headless=yes"}, "takes no value"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--autoplay", "0"}, "above 0"},
      {{"--headless-autoplay", "many"}, "'many'"},
      {{"--mistakes", "1.5"}, "from 0 to 1"},
      {{"--mistakes", "nan"}, "from 0 to 1"},
      {{"--print-progress=yes"}, "takes no value"},
  };
  for (const Case& c : cases) {
    const ParsedOptions p = parse(c.args);
    EXPECT_EQ(p.outcome, ParsedOptions::Outcome::Error) << c.reason;
    // Only a fragment is compared, so the rest of the wording may change, but a refusal for
    // another reason still fails.
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << "message was: " << p.error;
  }
}

}  // namespace
}  // namespace glyph
