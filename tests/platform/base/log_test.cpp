#include "platform/base/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/control_escape.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using namespace std::string_view_literals;

TEST(EscapeControlCharacters, MakesEveryControlCharacterVisible) {
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"plain text: 100% (ok) \\ \"q\"", "plain text: 100% (ok) \\ \"q\""},
      {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
      {"nul\0after"sv, "nul\\x00after"},
      {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
      {"del\x7f", "del\\x7f"},
      {"next\xC2\x85line csi\xC2\x9B", "next\\xc2\\x85line csi\\xc2\\x9b"},  // C1 controls in UTF-8
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\xA7\xA9 \xC2\xA0", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\xA7\xA9 \xC2\xA0"},
      {"cut\xC2", "cut\xC2"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(escapeControlCharacters(c.in), c.out) << c.out;
}

TEST(Log, OutsideTextCannotStartALineOfItsOwn) {
  testing::TempDir dir;
  Log log;
  log.setEchoToStderr(false);
  log.openFile(dir / "glyph.log");
  LogCapture capture(log);

  log.info("responeStr is :{\"status\":1}\n[info] firstopen log result is:True\r\n");
  log.warning("second");

  std::ifstream in(dir / "glyph.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[info] responeStr is :{\"status\":1}\\n[info] firstopen log result is:True\\r\\n",
                       "[warning] second"}));
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].text, "responeStr is :{\"status\":1}\\n[info] firstopen log result is:True\\r\\n");
}

}  // namespace
}  // namespace eng
