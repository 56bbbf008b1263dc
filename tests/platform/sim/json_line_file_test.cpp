// The service records stay bounded over months of play: the file is moved
// aside before a line would take it past its size, the oldest files go, and
// no line is ever split.
#include "platform/sim/json_line_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/numbered_files.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// Line i as a JSON value of exactly `bytes` characters (without its line break).
std::string line(std::size_t i, std::size_t bytes) {
  std::string text = "{\"n\":" + std::to_string(i) + ",\"p\":\"";
  text.append(bytes - text.size() - 2, 'x');
  return text + "\"}";
}

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(JsonLineFile, TheRecordIsMovedAsideBetweenLinesAndTheOldestGoes) {
  struct Case {
    const char* what;
    std::uintmax_t maxBytes;
    int kept;
    std::size_t earlierBytes;  // a record left by earlier runs, 0 for none
    std::size_t lineBytes;
    std::size_t count;
    int files;              // the record's files afterwards, the current one included
    std::size_t firstKept;  // the first of this run's lines still kept
  };
  const Case cases[] = {
      {"within the size", 1000, 3, 0, 99, 5, 1, 0},
      {"ten lines fill a file exactly", 1000, 3, 0, 99, 25, 3, 0},
      {"the oldest files go", 1000, 2, 0, 99, 45, 3, 20},
      {"without old files only the current one stays", 1000, 0, 0, 99, 25, 1, 20},
      {"a line longer than the size gets a file of its own", 100, 3, 0, 250, 3, 3, 0},
      {"a record too big at the start goes aside whole", 1000, 3, 1500, 99, 4, 2, 0},
      {"a record with room left is appended to", 1000, 3, 300, 99, 7, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const std::filesystem::path file = dir / "analytics.jsonl";
    std::vector<std::string> earlier;
    for (std::size_t i = 0; i < c.earlierBytes / 100; ++i) earlier.push_back(line(1000 + i, 99));
    if (!earlier.empty()) std::ofstream(file, std::ios::binary) << joined(earlier);

    std::vector<std::string> appended;
    {
      JsonLineFile record(file, {c.maxBytes, c.kept});
      for (std::size_t i = 0; i < c.count; ++i) {
        appended.push_back(line(i, c.lineBytes));
        record.append(appended.back());
      }
      const std::vector<std::string> kept(appended.begin() + static_cast<std::ptrdiff_t>(c.firstKept), appended.end());
      EXPECT_EQ(record.lines(), kept) << "the run reads back its own lines that are still kept, in order";
    }

    // The files, oldest first; together they end with this run's kept lines.
    std::vector<std::filesystem::path> files;
    for (int n = c.kept + 1; n >= 1; --n)
      if (std::filesystem::exists(numberedFile(file, n))) files.push_back(numberedFile(file, n));
    files.push_back(file);
    ASSERT_EQ(static_cast<int>(files.size()), c.files);
    EXPECT_FALSE(std::filesystem::exists(numberedFile(file, c.kept + 1)));
    std::string all;
    for (const std::filesystem::path& f : files) {
      const std::string text = fileText(f);
      // Earlier runs' record is kept as it was; what this run writes keeps to the size.
      if (earlier.empty() || text != joined(earlier)) {
        EXPECT_LE(text.size(), std::max<std::uintmax_t>(c.maxBytes, c.lineBytes + 1)) << f;
      }
      EXPECT_TRUE(text.empty() || text.back() == '\n') << f << " ends inside a line";
      all += text;
    }
    const std::string tail = joined({appended.begin() + static_cast<std::ptrdiff_t>(c.firstKept), appended.end()});
    ASSERT_GE(all.size(), tail.size());
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
    // Every line of every file is one whole line as written.
    std::vector<std::string> written = earlier;
    written.insert(written.end(), appended.begin(), appended.end());
    for (const std::filesystem::path& f : files) {
      std::ifstream in(f, std::ios::binary);
      for (std::string l; std::getline(in, l);)
        EXPECT_NE(std::find(written.begin(), written.end(), l), written.end()) << f << ": " << l;
    }
    if (c.earlierBytes > c.maxBytes) {
      EXPECT_EQ(fileText(numberedFile(file, 1)), joined(earlier));
    }
  }
}

}  // namespace
}  // namespace eng
