// What only the file-backed store promises: values survive the process, even
// a killed one, and a damaged file never stops the game.
#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Key i holds one of the three types, so that a kill can land on any of them.
void writeKey(KeyValueStore& store, int i) {
  std::string key = "key" + std::to_string(i);
  switch (i % 3) {
    case 0:
      store.setInt(key, i * 7);
      break;
    case 1:
      store.setFloat(key, static_cast<float>(i) + 0.5f);
      break;
    default:
      store.setString(key, "value " + std::to_string(i));
      break;
  }
}

void expectKey(const KeyValueStore& store, int i) {
  SCOPED_TRACE("key " + std::to_string(i));
  std::string key = "key" + std::to_string(i);
  switch (i % 3) {
    case 0:
      EXPECT_EQ(store.getInt(key, -1), i * 7);
      break;
    case 1:
      EXPECT_EQ(store.getFloat(key, -1.0f), static_cast<float>(i) + 0.5f);
      break;
    default:
      EXPECT_EQ(store.getString(key, "lost"), "value " + std::to_string(i));
      break;
  }
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  SqliteStoreTest() { log_.setEchoToStderr(false); }

  std::filesystem::path file() const { return dir_ / SqliteStore::kFileName; }
  std::vector<std::filesystem::path> asideFiles() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::string name = entry.path().filename().string();
      if (name.starts_with(std::string(SqliteStore::kFileName) + ".corrupt-") && !name.ends_with("-wal")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  testing::TempDir dir_;
  Log log_;
  LogCapture capture_{log_};
};

TEST_F(SqliteStoreTest, ValuesSurviveReopeningAndTheDirectoryIsCreated) {
  std::filesystem::path nested = dir_ / "deeper/glyph/store.sqlite";
  {
    SqliteStore store(nested, log_);
    EXPECT_TRUE(store.persistent());
    for (int i = 0; i < 9; ++i) writeKey(store, i);
    store.remove("key4");
  }
  SqliteStore store(nested, log_);
  for (int i = 0; i < 9; ++i) {
    if (i != 4) expectKey(store, i);
  }
  EXPECT_FALSE(store.has("key4"));
  EXPECT_TRUE(capture_.lines().empty());
}

// A store in use closes with its log synced and left beside it, which spares
// the checkpoint's syncs on every exit; the log is folded into the file
// before it outgrows its bound, and everything written is there on the next
// start and to a look from outside.
TEST_F(SqliteStoreTest, TheLogKeptBetweenRunsHoldsEverythingWithinItsBound) {
  const std::filesystem::path log = dir_ / (std::string(SqliteStore::kFileName) + "-wal");
  { SqliteStore(file(), log_).setInt("runs", 0); }
  EXPECT_TRUE(std::filesystem::exists(log)) << "a store made on this run keeps its log too";

  // Each run writes a few hundred KiB, so that the runs together pass the
  // bound (256 pages of 4 KiB) several times over.
  constexpr int kRuns = 12;
  const std::string filler(2000, 'x');
  for (int run = 1; run <= kRuns; ++run) {
    {
      SqliteStore store(file(), log_);
      ASSERT_EQ(store.getInt("runs", -1), run - 1);
      for (int i = 0; i < 100; ++i) store.setString("run" + std::to_string(run) + "-" + std::to_string(i), filler);
      store.setInt("runs", run);
    }
    ASSERT_TRUE(std::filesystem::exists(log)) << "run " << run;
    EXPECT_LE(std::filesystem::file_size(log), std::uintmax_t{400} * 4120) << "run " << run;
  }

  const auto filesBeside = [&] {
    return std::distance(std::filesystem::directory_iterator(dir_.path()), std::filesystem::directory_iterator());
  };
  const auto before = filesBeside();
  {
    SqliteStore look(file(), log_, SqliteStore::Access::ReadOnly);
    EXPECT_EQ(look.getInt("runs", -1), kRuns);
    EXPECT_EQ(look.getString("run1-0", ""), filler);
  }
  EXPECT_EQ(filesBeside(), before) << "a look makes nothing beside the store";
  SqliteStore store(file(), log_);
  for (int run = 1; run <= kRuns; ++run) EXPECT_EQ(store.getString("run" + std::to_string(run) + "-99", ""), filler);
  EXPECT_TRUE(capture_.lines().empty());
}

// The child acknowledges each write through a pipe and is killed at a chosen
// acknowledgement; nothing it acknowledged may be missing afterwards. Later
// writes keep going while the kill arrives, so it can land inside one.
TEST_F(SqliteStoreTest, KilledWriterKeepsEveryAcknowledgedKey) {
  constexpr int kWrites = 2000;
  std::mt19937 random(611);
  for (int round = 0; round < 4; ++round) {
    std::filesystem::path path = dir_ / ("killed" + std::to_string(round) + ".sqlite");
    const int killAt = std::uniform_int_distribution<int>(1, 400)(random);
    SCOPED_TRACE("killed after " + std::to_string(killAt) + " acknowledged writes");

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      Log childLog;
      childLog.setEchoToStderr(false);
      SqliteStore store(path, childLog);
      for (int i = 0; i < kWrites; ++i) {
        writeKey(store, i);
        const char ack = 1;
        if (write(pipeEnds[1], &ack, 1) != 1) _exit(1);
      }
      pause();  // wait for the kill, never exit cleanly
      _exit(0);
    }
    close(pipeEnds[1]);
    int acknowledged = 0;
    char ack = 0;
    while (acknowledged < killAt && read(pipeEnds[0], &ack, 1) == 1) ++acknowledged;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_EQ(acknowledged, killAt) << "the writer stopped early";
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteStore store(path, log_);
    for (int i = 0; i < acknowledged; ++i) expectKey(store, i);
    // Whatever got further is whole, never half written.
    for (int i = acknowledged; i < kWrites && store.has("key" + std::to_string(i)); ++i) expectKey(store, i);
  }
  EXPECT_FALSE(capture_.contains("corrupt"));
}

struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path&)> apply;
};

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreIsUsed) {
  GetParam().apply(file());
  const std::string damaged = readFile(file());

  {
    SqliteStore store(file(), log_);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("key0", -1), -1);
    writeKey(store, 0);
    expectKey(store, 0);
  }
  ASSERT_EQ(capture_.count("is unreadable or corrupt"), 1u);
  EXPECT_EQ(capture_.lines().front().level, LogLevel::Warning);
  EXPECT_TRUE(capture_.contains(file().string()));

  std::vector<std::filesystem::path> aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(capture_.contains(aside.front().string()));
  EXPECT_TRUE(readFile(aside.front()) == damaged) << "the damaged file is kept as it was";

  // The fresh file is a real store: the next start finds the value.
  capture_.clear();
  SqliteStore reopened(file(), log_);
  expectKey(reopened, 0);
  EXPECT_TRUE(capture_.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStoreTest,
    ::testing::Values(Damage{"RandomBytes",
                             [](const std::filesystem::path& path) {
                               std::mt19937 random(7);
                               std::string bytes(8192, '\0');
                               for (char& byte : bytes) byte = static_cast<char>(random());
                               writeFile(path, bytes);
                             }},
                      Damage{"ShortText",
                             [](const std::filesystem::path& path) { writeFile(path, "not a database\n"); }},
                      Damage{"TruncatedDatabase",
                             [](const std::filesystem::path& path) {
                               {
                                 Log quiet;
                                 quiet.setEchoToStderr(false);
                                 SqliteStore store(path, quiet);
                                 for (int i = 0; i < 2000; ++i)
                                   store.setString("key" + std::to_string(i), std::string(200, 'v'));
                               }
                               std::filesystem::resize_file(path, std::filesystem::file_size(path) / 3);
                             }},
                      Damage{"ForeignLayout",
                             [](const std::filesystem::path& path) {
                               sqlite3* db = nullptr;
                               sqlite3_open(path.c_str(), &db);
                               sqlite3_exec(db, "CREATE TABLE entries (name TEXT, payload BLOB)", nullptr, nullptr,
                                            nullptr);
                               sqlite3_close(db);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST_F(SqliteStoreTest, UnusablePlaceFallsBackToMemory) {
  // A regular file where the directory should be: no file can ever be opened
  // below it, whoever runs the test.
  writeFile(dir_ / "blocker", "x");
  SqliteStore store(dir_ / "blocker/store.sqlite", log_);

  EXPECT_FALSE(store.persistent());
  ASSERT_EQ(capture_.lines().size(), 1u);
  EXPECT_EQ(capture_.lines().front().level, LogLevel::Error);
  EXPECT_TRUE(capture_.contains("in memory only"));
  store.setInt("glyph_game_score", 30);
  EXPECT_EQ(store.getInt("glyph_game_score", 0), 30);
  EXPECT_TRUE(asideFiles().empty());
}

// A place that cannot be used for a reason that may pass is no damage: the
// file is left where it is, and the run keeps its values in memory and says
// that progress will not be kept.
TEST_F(SqliteStoreTest, APlaceThatCannotBeOpenedIsLeftWhereItIs) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"a named pipe", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    capture_.clear();
    c.make(file());
    {
      SqliteStore store(file(), log_);
      EXPECT_FALSE(store.persistent());
      EXPECT_TRUE(capture_.contains("progress will not be kept"));
      store.setInt("glyph_game_score", 30);
      EXPECT_EQ(store.getInt("glyph_game_score", 0), 30);
      EXPECT_NE(store.progressNotKept(), "");
    }
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(std::filesystem::exists(file()));
    std::filesystem::remove(file());
  }
}

// Runs body in a child process that cannot write the store's folder, even
// when the tests run as root; the child's exit status is the number of
// failed checks, 0 when all held.
int inReadOnlyChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(SqliteStoreTest, AReadOnlyStoreIsPlayedOnFromMemoryWithItsProgress) {
  const std::filesystem::path folder = dir_ / "data";
  const std::filesystem::path path = folder / SqliteStore::kFileName;
  {
    SqliteStore store(path, log_);
    store.setInt("glyph_game_score", 40);
    store.setInt("glyph_level_id_show", 5);
  }
  // Anyone may look, no one may write.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
  std::filesystem::permissions(path, std::filesystem::perms(0444));
  std::filesystem::permissions(folder, std::filesystem::perms(0555));
  const std::string before = readFile(path);

  const int failed = inReadOnlyChild([&] {
    Log log;
    log.setEchoToStderr(false);
    LogCapture capture(log);
    SqliteStore store(path, log);
    int failures = 0;
    failures += store.getInt("glyph_game_score", 0) != 40;
    failures += store.getInt("glyph_level_id_show", 1) != 5;
    store.setInt("glyph_game_score", 50);  // played on in memory
    failures += store.getInt("glyph_game_score", 0) != 50;
    failures += store.persistent();
    failures += !capture.contains("progress will not be kept");
    failures += store.progressNotKept().empty();
    return failures;
  });
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(readFile(path), before) << "the file is left as it was";
  EXPECT_TRUE(asideFiles().empty());
}

// A disk too full to take one more byte at start: the progress on it is
// still read and played on from, in memory.
TEST_F(SqliteStoreTest, AFullDiskAtStartStillReadsTheProgress) {
  {
    SqliteStore store(file(), log_);
    store.setInt("glyph_game_score", 40);
  }
  const pid_t child = fork();
  if (child == 0) {
    // Every write that grows a file fails, as on a full disk.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Log log;
    log.setEchoToStderr(false);
    LogCapture capture(log);
    SqliteStore store(file(), log);
    store.setInt("glyph_game_score", 50);
    int failures = 0;
    failures += store.getInt("glyph_game_score", 0) != 50;
    failures += store.progressNotKept().empty();
    failures += !capture.contains("progress will not be kept") && !capture.contains("not being kept");
    _exit(failures);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  SqliteStore reopened(file(), log_);
  EXPECT_EQ(reopened.getInt("glyph_game_score", 0), 40) << "the file holds what was kept before";
  EXPECT_TRUE(asideFiles().empty());
}

// Another program holds the write lock: every write fails, each cause is
// logged once, the run knows its progress was not kept, and writes go
// through again once the lock is gone.
TEST_F(SqliteStoreTest, WritesRefusedByALockAreCountedAndLoggedOnce) {
  SqliteStore store(file(), log_);
  store.setInt("glyph_game_score", 10);
  EXPECT_EQ(store.progressNotKept(), "");

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int i = 0; i < 20; ++i) store.setInt("glyph_game_score", 20 + i);
  store.remove("glyph_game_score");
  EXPECT_EQ(store.getInt("glyph_game_score", 0), 10) << "reads still see what was kept";
  EXPECT_EQ(capture_.count("cannot write"), 1u);
  EXPECT_EQ(capture_.count("cannot remove"), 0u) << "the same cause is said once";
  EXPECT_NE(store.progressNotKept().find("21 writes"), std::string::npos) << store.progressNotKept();
  EXPECT_NE(store.progressNotKept().find("locked"), std::string::npos) << store.progressNotKept();

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.setInt("glyph_game_score", 70);
  SqliteStore reopened(file(), log_);
  EXPECT_EQ(reopened.getInt("glyph_game_score", 0), 70);
  EXPECT_NE(store.progressNotKept(), "") << "what failed earlier stays lost";
}

// A look at the store changes nothing, whatever state the file is in.
TEST_F(SqliteStoreTest, ReadingOnlyNeverCreatesMovesOrWrites) {
  {
    SqliteStore missing(dir_ / "none/store.sqlite", log_, SqliteStore::Access::ReadOnly);
    EXPECT_FALSE(missing.persistent());
    EXPECT_EQ(missing.getInt("glyph_game_score", -1), -1);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none"));

  writeFile(file(), "not a database\n");
  {
    SqliteStore damaged(file(), log_, SqliteStore::Access::ReadOnly);
    EXPECT_FALSE(damaged.persistent());
    EXPECT_TRUE(capture_.contains("cannot read"));
  }
  EXPECT_EQ(readFile(file()), "not a database\n");
  EXPECT_TRUE(asideFiles().empty());

  std::filesystem::remove(file());
  {
    SqliteStore store(file(), log_);
    store.setInt("glyph_game_score", 30);
  }
  const auto filesBeside = [&] {
    return std::distance(std::filesystem::directory_iterator(file().parent_path()),
                         std::filesystem::directory_iterator());
  };
  const auto closed = filesBeside();
  {
    SqliteStore look(file(), log_, SqliteStore::Access::ReadOnly);
    EXPECT_TRUE(look.persistent());
    EXPECT_EQ(look.getInt("glyph_game_score", 0), 30);
  }
  EXPECT_EQ(filesBeside(), closed) << "a look at a store closed cleanly leaves nothing beside it";
  // Nor does one at a store that holds everything in its file.
  {
    SqliteConnection fold(file().string());
    ASSERT_EQ(fold.exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
  }
  ASSERT_EQ(filesBeside(), 1);
  {
    SqliteStore look(file(), log_, SqliteStore::Access::ReadOnly);
    EXPECT_EQ(look.getInt("glyph_game_score", 0), 30);
  }
  EXPECT_EQ(filesBeside(), 1) << "a look at a store without a log leaves nothing beside it";

  // Beside a game still running, the look sees what the game's log holds.
  SqliteStore running(file(), log_);
  running.setInt("glyph_game_score", 40);
  SqliteStore look(file(), log_, SqliteStore::Access::ReadOnly);
  EXPECT_EQ(look.getInt("glyph_game_score", 0), 40);
}

}  // namespace
}  // namespace eng
