// The built program on a player's machine gone wrong: a data directory
// prepared with one fault, the program run on it with a time bound, and the
// outcome checked (its exit status, what it says, what it leaves behind).
// No fault may crash or hang the game, seem to keep progress it did not
// keep, or change what it was only asked to read.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/store/directory_lock.h"
#include "platform/store/sqlite_store.h"
#include "tests/app/program_fixture.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::readFile;

// Longer than any of these runs takes under the sanitizers; a run cut off
// by it exits with 124.
constexpr int kBoundSeconds = 120;

// The files of a folder with their sizes, to tell whether a run changed it.
std::string listing(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    std::error_code sizeError;
    names.push_back(e.path().lexically_relative(dir).string() + " " +
                    (e.is_regular_file() ? std::to_string(e.file_size(sizeError)) : std::string("-")));
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += n + "\n";
  return out;
}

void storeProgress(const fs::path& data, int shown, int score) {
  eng::Log log;
  log.setEchoToStderr(false);
  eng::SqliteStore store(data / eng::SqliteStore::kFileName, log);
  store.setInt(GameManager::kLevelIdShowKey, shown);
  store.setInt(GameManager::kScoreKey, score);
  store.setInt(GameManager::kNormalLevelIdKey, shown - 1);
}

class FaultInjection : public testing::ProgramFixture {
 protected:
  ProgramRun glyph(const std::string& args) const { return runGlyph(args); }
  // The program as another user would run it, who may read the data
  // directory but not write it (the tests run as root, whom permissions
  // never stop).
  ProgramRun glyphAsAnotherUser(const std::string& args) const {
    const std::string prefix = geteuid() == 0 ? "--reuid=65534 --regid=65534 --clear-groups " : "";
    return runBounded("setpriv " + prefix + "'" + std::string(GLYPH_PROGRAM) + "' " + args);
  }
  ProgramRun runGlyph(const std::string& args) const {
    return runBounded("'" + std::string(GLYPH_PROGRAM) + "' " + args);
  }
  ProgramRun runBounded(const std::string& command) const {
    const fs::path outputFile = dir / "output.txt";
    const std::string line =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy GLYPH_OFFLINE=1 "
        "timeout -k 5 " +
        std::to_string(kBoundSeconds) + " " + command + " > '" + outputFile.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outputFile)};
  }
  std::string dataArg() const { return "--data-dir '" + data().string() + "' "; }
  std::string log() const { return readFile(data() / "glyph.log"); }
};

// Files in the data directory that are not what their names promise: the
// game starts at once, says what it ignored, and plays.
TEST_F(FaultInjection, FilesThatAreNoSaneFilesAreIgnoredWithALine) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& data)> make;
    const char* logged;
  };
  const Case cases[] = {
      {"settings.json is a named pipe",
       [](const fs::path& d) {
         fs::remove(d / "settings.json");
         ASSERT_EQ(mkfifo((d / "settings.json").c_str(), 0644), 0);
       },
       "settings.json cannot be read (it is not a regular file)"},
      {"settings.json is a link to an endless device",
       [](const fs::path& d) {
         fs::remove(d / "settings.json");
         fs::create_symlink("/dev/zero", d / "settings.json");
       },
       "settings.json cannot be read (it is not a regular file)"},
      {"settings.json nests 100,000 lists",
       [](const fs::path& d) {
         std::ofstream(d / "settings.json")
             << "{\"x\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
       },
       "nested deeper than 256 levels"},
      {"the picture cache is a named pipe",
       [](const fs::path& d) {
         fs::create_directories(d / "cache");
         ASSERT_EQ(mkfifo((d / "cache/pictures.bin").c_str(), 0644), 0);
       },
       "pictures.bin is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data());
    fs::create_directories(data());
    std::ofstream(data() / "settings.json") << R"({"tracker_app_id_android": "", "netstate_probe_url": ""})";
    c.make(data());
    const ProgramRun r = glyph(dataArg() + "--headless --size 90x160 --frames 3");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(log().find(c.logged), std::string::npos) << log();
  }
}

// What the command line names must be what it says: otherwise a clear
// error and exit status 2, before anything runs or is created.
TEST_F(FaultInjection, ADataDirectoryOrScriptOfTheWrongKindIsABadCommandLine) {
  std::ofstream(dir / "a file") << "x";
  struct Case {
    std::string args;
    const char* said;
  };
  const Case cases[] = {
      {"--data-dir '" + (dir / "a file").string() + "'", "is not a folder"},
      {"--data-dir /dev/null", "is not a folder"},
      {"--data-dir /dev/null --print-progress", "is not a folder"},
      {dataArg() + "--script '" + dir.string() + "'", "cannot read the script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ProgramRun r = glyph(c.args + " --headless --size 90x160 --frames 3");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
  EXPECT_EQ(readFile(dir / "a file"), "x");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// --print-progress only reads: a damaged store stays as it is (and is
// reported), a data directory that does not exist is not made.
TEST_F(FaultInjection, PrintingTheProgressChangesNothing) {
  std::ofstream(data() / eng::SqliteStore::kFileName) << "not a database";
  const std::string before = listing(data());
  const ProgramRun damaged = glyph(dataArg() + "--print-progress");
  EXPECT_EQ(damaged.exitCode, 1) << damaged.output;
  EXPECT_NE(damaged.output.find("cannot read"), std::string::npos) << damaged.output;
  EXPECT_EQ(listing(data()), before);

  const fs::path nowhere = dir / "no such folder" / "glyph";
  const ProgramRun missing = glyph("--data-dir '" + nowhere.string() + "' --print-progress");
  EXPECT_EQ(missing.exitCode, 0) << missing.output;
  EXPECT_NE(missing.output.find("stored-progress: shown=1 score=0"), std::string::npos) << missing.output;
  EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

// A desktop game owns its data directory: a second game on it says so and
// leaves, instead of both playing the same stored levels.
TEST_F(FaultInjection, ASecondGameOnTheSameDataDirectoryLeaves) {
  storeProgress(data(), 5, 40);
  const eng::DirectoryLock first(data());
  ASSERT_EQ(first.state(), eng::DirectoryLock::State::Held);
  const ProgramRun second = glyph(dataArg() + "--headless --no-draw --autoplay 2");
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_NE(second.output.find("is in use by another running game (process " + std::to_string(getpid()) + ")"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(second.output.find("autoplay: playing"), std::string::npos) << "nothing was played";
}

// The store cannot be written, for reasons that may pass: the game plays on
// from the progress on disk, leaves the file where it is, and the run says
// at its end that progress was not kept, with a failing exit status.
TEST_F(FaultInjection, ProgressThatCannotBeKeptIsPlayedOnAndReported) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& top, const fs::path& data)> make;
    bool asAnotherUser;
    const char* startsFrom;  // the autoplay line of a game that read the stored progress
  };
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> holder(nullptr, sqlite3_close);
  const Case cases[] = {
      {"another program holds the store's write lock",
       [&](const fs::path&, const fs::path& data) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open((data / eng::SqliteStore::kFileName).c_str(), &db), SQLITE_OK);
         holder.reset(db);
         ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       false, "from level 5 with score 40"},
      {"the data directory is read-only",
       [](const fs::path& top, const fs::path& data) {
         fs::permissions(top, fs::perms(0755));
         fs::permissions(data / eng::SqliteStore::kFileName, fs::perms(0444));
         fs::permissions(data, fs::perms(0555));
       },
       true, "from level 5 with score 40"},
      {"a folder is in the store's place",
       [](const fs::path&, const fs::path& data) {
         fs::remove(data / eng::SqliteStore::kFileName);
         fs::create_directory(data / eng::SqliteStore::kFileName);
       },
       false, "from level 1 with score 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(data(), fs::perms(0755));
    fs::remove_all(data());
    fs::create_directories(data());
    storeProgress(data(), 5, 40);
    c.make(dir, data());
    const std::string before = listing(data());
    const std::string args = dataArg() + "--headless --no-draw --no-contact-sheet --autoplay 2 --seed 4";
    const ProgramRun r = c.asAnotherUser ? glyphAsAnotherUser(args) : glyph(args);
    holder.reset();
    fs::permissions(data(), fs::perms(0755));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.startsFrom), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: 2 levels: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("autoplay: progress was not kept"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("glyph: progress was not kept"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(".corrupt-"), std::string::npos) << "nothing was moved aside: " << r.output;
    if (c.asAnotherUser) {
      EXPECT_EQ(listing(data()), before);
    }
    if (fs::is_regular_file(data() / eng::SqliteStore::kFileName)) {
      const ProgramRun stored = glyph(dataArg() + "--print-progress");
      EXPECT_NE(stored.output.find("stored-progress: shown=5 score=40"), std::string::npos) << stored.output;
    }
  }
}

// A result page that never opens (its success content is the page's own
// parent, so opening it hides it again): the autoplay player gives up on the
// level within its frame limit instead of waiting for ever.
TEST_F(FaultInjection, AResultPageThatNeverOpensEndsTheAutoplayRun) {
  const fs::path assets = dir / "assets";
  fs::copy(GLYPH_ASSET_DIR, assets, fs::copy_options::recursive);
  const fs::path finish = assets / "Scenes/ui/finish.json";
  std::string text = readFile(finish);
  const std::string from = "\"successContent\": \"@./card/success content\"";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"successContent\": \"@..\"");
  std::ofstream(finish, std::ios::trunc) << text;

  const ProgramRun r = glyph(dataArg() + "--assets '" + assets.string() +
                             "' --headless --no-draw --no-contact-sheet --autoplay 3 --mistakes 0.3 --seed 2");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("autoplay: stopped: level 1"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace glyph
