// The read-ahead by itself: which files its workers read, how it answers
// for a file it cannot hand out, and its workers against a caller that takes
// and frees documents while they read (scripts/test-sanitized runs this
// binary under ThreadSanitizer).
#include "platform/resources/scene_read_ahead.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class SceneReadAheadTest : public ::testing::Test {
 protected:
  // Scene names come with slashes and without extension: "s/a" becomes s/a.json in the temp
  // folder. Tests pass the same names to take().
  fs::path file(const std::string& path) const { return dir.path() / (path + ".json"); }

  void write(const std::string& path, const std::string& text) const {
    // An ofstream doesn't create folders, so the "s" or "w" part of the name has to exist first.
    fs::create_directories(file(path).parent_path());
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // a test starts its workers.
    std::ofstream(file(path), std::ios::binary) << text;
  }

  std::string text(const std::string& path) const {
    std::ifstream in(file(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // The file's document as the JSON library holds it, for comparing.
  nlohmann::ordered_json parsed(const std::string& path) const {
    JsonSyntaxError error;
    // value() needs a parsed document, so call this only for files whose text is well formed.
    return toJson(parseSceneDocument(text(path), error).value().root());
  }

  static std::vector<SceneDocument> documents(int count, std::string_view text) {
    std::vector<SceneDocument> out;
    JsonSyntaxError error;
    for (int i = 0; i < count; ++i) out.push_back(parseSceneDocument(text, error).value());
    return out;
  }

  // A scene including count files, each with a few objects.
  void writeWideScene(int count) const {
    std::string includes;
    for (int i = 0; i < count; ++i) {
      const std::string name = "w/f" + std::to_string(i);
      // The comma goes before each name but the first, since JSON allows none at the end: two
      // files give "w/f0", "w/f1".
      includes += (i ? ", \"" : "\"") + name + "\"";
      std::string objects;
      // The twenty objects here are the 20 that CallerTakesAndFreesWhileTheWorkersRead expects in
      // each file, so change both together.
      for (int k = 0; k < 20; ++k)
        objects += std::string(k ? ", " : "") + R"({"name": "o)" + std::to_string(k) +
                   R"(", "position": [1, 2], "components": [{"type": "T", "fields": {"n": )" + std::to_string(k) +
                   "}}]}";
      write(name, R"({"objects": [)" + objects + "]}");
    }
    write("w/main", R"({"objects": [{"name": "All", "include": [)" + includes + "]}]}");
  }

  // As a fixture member the folder outlives the SceneReadAhead local to a test body, so the
  // workers never lose it while they run.
  eng::testing::TempDir dir;
};

// s/a is named twice by the scene itself, and s/c by both the scene and s/b, yet each may be
// handed out once. The entries "../outside" and 5 must not disturb the others.
TEST_F(SceneReadAheadTest, ReadsTheSceneAndEveryFileItIncludesOnce) {
  write("s/main",
        R"({"objects": [{"name": "A", "include": ["s/a"], "children": [{"name": "B", "include": ["s/b", "s/a"]}]}],
                      "include": ["s/c", "../outside", 5]})");
  write("s/a", R"({"objects": [{"name": "a"}]})");
  write("s/b", R"({"include": ["s/c"]})");
  write("s/c", R"({"objects": [{"name": "c", "position": [1, 2]}]})");
  SceneReadAhead ahead(dir.path(), "s/main", 2);

  for (const char* path : {"s/main", "s/a", "s/b", "s/c"}) {
    // There is no waitUntilRead() before this, so take() has to cope with a file still being read,
    // or one whose name is only known once the file including it is parsed.
    auto taken = ahead.take(path);
    ASSERT_TRUE(taken) << path;
    EXPECT_EQ(taken->file, std::string(path) + ".json");
    ASSERT_TRUE(taken->parsed.document) << path;
    EXPECT_EQ(toJson(taken->parsed.document->root()), parsed(path));
    EXPECT_FALSE(ahead.take(path)) << "handed out twice: " << path;
  }
  EXPECT_FALSE(ahead.take("../outside"));
  // A name that no file includes must get an answer too, not a wait for a read that never comes.
  EXPECT_FALSE(ahead.take("s/never_included"));
}

TEST_F(SceneReadAheadTest, KeepsASyntaxErrorWhereTheParseFoundIt) {
  // The doubled comma on the third line breaks the parse. Such a file is still handed out, with
  // the error in place of the document, so that the caller needn't parse it again.
  write("s/broken", "{\n  \"objects\": [\n    {\"name\": 1,, }\n  ]\n}");
  SceneReadAhead ahead(dir.path(), "s/broken", 1);
  auto taken = ahead.take("s/broken");
  ASSERT_TRUE(taken);
  EXPECT_FALSE(taken->parsed.document);
  JsonSyntaxError direct;
  // A direct parse of the same text supplies the expected position and message, so the test
  // doesn't depend on the parser's wording.
  ASSERT_FALSE(parseSceneDocument(text("s/broken"), direct));
  EXPECT_EQ(taken->parsed.syntax.line, direct.line);
  EXPECT_EQ(taken->parsed.syntax.column, direct.column);
  EXPECT_EQ(taken->parsed.syntax.message, direct.message);
}

// Each case leaves the file for the caller to read itself.
struct NotHandedOut {
  const char* name;
  unsigned workers;
  // Null leaves the file as it was.
  void (*after)(const fs::path& file);  // what happens to the file once it is read ahead
};

// The rewritten text has exactly as many bytes as the old one, so size alone can't reveal the
// change. SameSizeNewTime keeps even the content and moves only the time, which must be enough for
// a refusal.
const NotHandedOut kNotHandedOut[] = {
    {"NoWorkerStarted", 0, nullptr},
    {"Rewritten", 1,
     [](const fs::path& f) { std::ofstream(f, std::ios::binary) << R"({"objects": [{"name": "new"}]})"; }},
    {"SameSizeNewTime", 1,
     [](const fs::path& f) { fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(5)); }},
    {"Removed", 1, [](const fs::path& f) { fs::remove(f); }},
    {"ReplacedByAFolder", 1,
     [](const fs::path& f) {
       // The file has to go first, since a folder can't be created over it.
       fs::remove(f);
       fs::create_directory(f);
     }},
};

// SceneReadAheadTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class SceneReadAheadRefusal : public SceneReadAheadTest, public ::testing::WithParamInterface<NotHandedOut> {};

TEST_P(SceneReadAheadRefusal, LeavesTheFileToTheCaller) {
  const NotHandedOut& c = GetParam();
  write("s/main", R"({"objects": [{"name": "old"}]})");
  SceneReadAhead ahead(dir.path(), "s/main", c.workers);
  // The file may change only after it was read. Otherwise a worker could read the new state and
  // rightly hand it out. With no workers this must return as well.
  ahead.waitUntilRead();
  if (c.after) c.after(file("s/main"));
  EXPECT_FALSE(ahead.take("s/main"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneReadAheadRefusal, ::testing::ValuesIn(kNotHandedOut),
                         [](const auto& each) { return std::string(each.param.name); });

// The scene file is never written, so both the wait and the take have to end without a document.
TEST_F(SceneReadAheadTest, MissingSceneIsNotReadAhead) {
  SceneReadAhead ahead(dir.path(), "s/none", 2);
  ahead.waitUntilRead();
  EXPECT_FALSE(ahead.take("s/none"));
}

TEST_F(SceneReadAheadTest, CallerTakesAndFreesWhileTheWorkersRead) {
  // Forty files in batches of eight make five dispose() calls inside the loop, so the one after it
  // passes an empty vector.
  constexpr int kFiles = 40;
  writeWideScene(kFiles);
  SceneReadAhead ahead(dir.path(), "w/main", 4);
  ASSERT_TRUE(ahead.take("w/main"));
  std::vector<SceneDocument> done;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = "w/f" + std::to_string(i);
    auto taken = ahead.take(path);
    ASSERT_TRUE(taken && taken->parsed.document) << path;
    EXPECT_EQ(taken->parsed.document->root().find("objects")->size(), 20u) << path;
    // Moving the document out keeps it alive past this iteration, so that it is given back through
    // dispose() and not freed with taken.
    done.push_back(std::move(*taken->parsed.document));
    if (done.size() == 8) {
      ahead.dispose(std::move(done));
      // A moved-from vector has no guaranteed content; clear() makes it surely empty for the next
      // batch.
      done.clear();
    }
  }
  ahead.dispose(std::move(done));
}

// Once every file was taken and every document came back, nothing more can
// come: the workers end by themselves, and later documents are freed on the
// caller.
TEST_F(SceneReadAheadTest, WorkersEndOnceEveryDocumentCameBack) {
  constexpr int kFiles = 12;
  writeWideScene(kFiles);
  SceneReadAhead ahead(dir.path(), "w/main", 3);
  std::vector<SceneDocument> done;
  // Index -1 stands for the scene itself, so 13 documents are taken: w/main and the twelve files
  // it includes. Leaving one out would keep the workers waiting for it.
  for (int i = -1; i < kFiles; ++i) {
    auto taken = ahead.take(i < 0 ? "w/main" : "w/f" + std::to_string(i));
    ASSERT_TRUE(taken && taken->parsed.document) << i;
    done.push_back(std::move(*taken->parsed.document));
  }
  ahead.dispose(std::move(done));
  ahead.waitUntilWorkersEnd();
  std::vector<SceneDocument> later = documents(2, R"({"b": [4, 5]})");
  ahead.dispose(std::move(later));
  // With the workers gone, take() still has to return, and w/f0 was already handed out.
  EXPECT_FALSE(ahead.take("w/f0"));
}

// Only the scene is taken, so up to 60 files are unread or unclaimed when ahead is destroyed at
// the end of each round. The documents given to dispose() were parsed here, not handed out by
// take().
TEST_F(SceneReadAheadTest, CanGoWhileStillReading) {
  writeWideScene(60);
  for (unsigned workers : {1u, 4u}) {
    SceneReadAhead ahead(dir.path(), "w/main", workers);
    ASSERT_TRUE(ahead.take("w/main"));
    std::vector<SceneDocument> some = documents(3, R"({"a": [1, 2, 3]})");
    ahead.dispose(std::move(some));
  }
}

}  // namespace
}  // namespace eng
