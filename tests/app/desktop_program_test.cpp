// The built program as a desktop player meets it: what --help tells, and key
// steps in a script.
#include <gtest/gtest.h>

#include <fstream>

#include "app/options.h"
#include "tests/app/program_fixture.h"

namespace glyph {
namespace {

TEST(HelpText, TellsAPlayerTheKeysTheFilesAndTheOfflineSwitch) {
  const std::string help = usageText("glyph");
  // Only fragments are looked for, so the wording around them may change; a failure names the
  // missing one.
  for (const char* fragment : {"Escape", "F11, Alt+Enter", "Ctrl+Q", "minimised", "~/.local/share/glyph", "--data-dir",
                               "A settings.json there overrides", "GLYPH_OFFLINE=1", "<seconds> key"})
    EXPECT_NE(help.find(fragment), std::string::npos) << fragment;
}

// Adds nothing to the shared fixture but a suite name of its own.
class DesktopProgramTest : public testing::ProgramFixture {};

TEST_F(DesktopProgramTest, KeyStepsPlayFromTheScriptAndABadOneIsNamedByItsLine) {
  // Each step is a time in seconds and an action: a press and release at one point, then two keys,
  // one of them with a modifier.
  std::ofstream(dir / "good.txt") << "0.1 down 540 960\n0.2 up 540 960\n0.3 key escape\n0.4 key ctrl+q\n";
  const testing::ProgramRun good = runGlyph("--headless --frames 30 --no-draw --data-dir '" + data().string() + "' --script '" +
                                   (dir / "good.txt").string() + "'");
  EXPECT_EQ(good.exitCode, 0) << good.output;

  std::ofstream(dir / "bad.txt") << "0.1 down 540 960\n0.3 key f12\n";
  const testing::ProgramRun bad = runGlyph("--headless --frames 3 --data-dir '" + data().string() + "' --script '" +
                                  (dir / "bad.txt").string() + "'");
  // Status 2 is the one a bad command line gives.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("bad.txt:2: unknown key 'f12'"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace glyph
