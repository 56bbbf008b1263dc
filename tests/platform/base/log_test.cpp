/*
 * Checks that the log keeps one line per message, whatever the text holds, and that its file stays
 * bounded and never blocks the game. The escaping is tested alone and then through a Log, in the
 * file and in the capture alike. The file tests work in a temporary folder and read back what was
 * written.
 */
#include "platform/base/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
    // Views rather than C strings, so that the row with a NUL in its middle keeps its full length
    // through the sv suffix.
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
  // The expected text is printed on failure to tell which row went wrong.
  for (const Case& c : cases) EXPECT_EQ(escapeControlCharacters(c.in), c.out) << c.out;
}

TEST(Log, OutsideTextCannotStartALineOfItsOwn) {
  testing::TempDir dir;
  Log log;
  log.setEchoToStderr(false);
  log.openFile(dir / "glyph.log");
  LogCapture capture(log);

  // The embedded newline would make the rest look like a genuine "[info]" entry. Escaped, it stays
  // in the first line, and so does the trailing \r\n.
  log.info("responeStr is :{\"status\":1}\n[info] firstopen log result is:True\r\n");
  log.warning("second");

  // The log is still open here, so its lines must already have reached the file.
  std::ifstream in(dir / "glyph.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[info] responeStr is :{\"status\":1}\\n[info] firstopen log result is:True\\r\\n",
                       "[warning] second"}));
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].text, "responeStr is :{\"status\":1}\\n[info] firstopen log result is:True\\r\\n");
}

// A game played for months writes its log across thousands of launches: the
// files stay bounded, and the last launches stay readable.
TEST(Log, TheFileIsRotatedAndStaysBoundedAcrossLaunches) {
  testing::TempDir dir;
  const std::string filler(1000, 'x');
  for (int launch = 0; launch < 12; ++launch) {
    Log log;
    log.setEchoToStderr(false);
    log.openFile(dir / "glyph.log");
    // 1500 lines of a little over 1000 bytes make about 1.5 MB a launch, some 18 MB over the
    // twelve.
    for (int i = 0; i < 1500; ++i) log.info("launch " + std::to_string(launch) + " " + filler);
    log.info("launch " + std::to_string(launch) + " ends");
  }
  std::uintmax_t total = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) total += e.file_size();
  // Counts the current file and the kept old ones. Each may pass the rotation size by the length
  // of a line, for which 2000 bytes are allowed.
  EXPECT_LE(total, (Log::kKeptOldFiles + 1) * (Log::kRotateBytes + 2000));
  EXPECT_FALSE(std::filesystem::exists(dir / ("glyph.log." + std::to_string(Log::kKeptOldFiles + 1))));
  auto text = [&](const std::string& name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_NE(text("glyph.log").find("[info] launch 11 ends"), std::string::npos);
  // A rotation during launch 11 may have moved the end of launch 10 to the newest old file, so
  // both are searched.
  EXPECT_NE((text("glyph.log") + text("glyph.log.1")).find("[info] launch 10 ends"), std::string::npos);
}

// Opening a pipe for writing normally blocks until somebody reads from it. Nobody does here, so a
// log that waited would hang this test instead of failing it.
TEST(Log, APipeInPlaceOfTheFileIsNotWaitedFor) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "glyph.log").c_str(), 0644), 0);
  Log log;
  log.setEchoToStderr(false);
  LogCapture capture(log);
  log.openFile(dir / "glyph.log");
  log.info("on");
  EXPECT_TRUE(capture.contains("log file cannot be opened"));
}

}  // namespace
}  // namespace eng
