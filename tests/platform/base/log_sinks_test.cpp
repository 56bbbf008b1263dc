// The log's ways out besides standard error: sinks a caller adds and
// removes, the capture tests read, and a file that cannot be opened.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

TEST(LogSinks, ASinkHearsEveryLineUntilItIsRemoved) {
  Log log;
  log.setEchoToStderr(false);
  std::vector<std::string> heard;
  const int handle = log.addSink(
      [&heard](const LogLine& line) { heard.push_back(std::string(toString(line.level)) + ": " + line.text); });
  LogCapture capture(log);

  log.info("one");
  log.error("two");
  log.removeSink(handle);
  log.warning("three");

  EXPECT_EQ(heard, (std::vector<std::string>{"info: one", "error: two"}));
  EXPECT_EQ(capture.count("three"), 1u) << "the other sinks still hear it";
  EXPECT_TRUE(capture.contains("tw"));
  capture.clear();
  EXPECT_TRUE(capture.lines().empty());
}

TEST(LogSinks, AFileThatCannotBeOpenedIsSaidOnceAndTheLogGoesOn) {
  testing::TempDir dir;
  { std::ofstream(dir / "taken") << "a file where a folder should be"; }
  Log log;
  log.setEchoToStderr(false);
  LogCapture capture(log);

  log.openFile(dir / "taken" / "glyph.log");
  log.info("still heard");

  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(capture.contains("log file cannot be opened"));
  EXPECT_EQ(capture.lines()[1].text, "still heard");
}

}  // namespace
}  // namespace eng
