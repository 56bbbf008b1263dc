/*
 * Checks where the data folder goes and when it is made. defaultRoot computes a path from a lookup
 * function passed in, so the tests can feed it made-up environments. resolve takes an explicit
 * path, and the folder appears on disk only with ensureExists, which reports failure by its result
 * and a log line.
 */
#include "platform/store/data_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

TEST(DataDirectoryTest, DefaultRootFollowsTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/glyph"},
      {{{"HOME", "/home/p"}}, "/home/p/.local/share/glyph"},
      // A relative or empty XDG_DATA_HOME is to be ignored.
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/p"}}, "/home/p/.local/share/glyph"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/glyph"},
  };
  for (const Case& c : cases) {
    // Answers as getenv does, with null for an unset name, which differs from the empty string in
    // the last case. The pointer stays valid because c outlives the call.
    auto lookup = [&c](const char* name) -> const char* {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DataDirectory::defaultRoot(lookup), c.expected);
  }
  // Without HOME the account's home directory is used; the result stays usable.
  std::filesystem::path bare = DataDirectory::defaultRoot([](const char*) -> const char* { return nullptr; });
  EXPECT_EQ(bare.filename(), "glyph");
}

TEST(DataDirectoryTest, OverrideWinsAndIsCreatedOnDemand) {
  testing::TempDir temp;
  Log log;
  log.setEchoToStderr(false);
  LogCapture capture(log);

  DataDirectory dir = DataDirectory::resolve(temp / "a/b/glyph");
  EXPECT_EQ(dir.path(), temp / "a/b/glyph");
  EXPECT_EQ(dir.file("settings.json"), temp / "a/b/glyph/settings.json");
  EXPECT_FALSE(std::filesystem::exists(dir.path())) << "resolving alone creates nothing";
  EXPECT_TRUE(dir.ensureExists(log));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
  EXPECT_TRUE(dir.ensureExists(log));

  // A regular file where a parent folder is needed makes creation fail whatever the user's
  // permissions.
  std::ofstream(temp / "file") << "x";
  EXPECT_FALSE(DataDirectory(temp / "file/glyph").ensureExists(log));
  EXPECT_TRUE(capture.contains("cannot be created"));
}

}  // namespace
}  // namespace eng
