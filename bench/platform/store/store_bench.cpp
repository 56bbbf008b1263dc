// The store against bare SQLite doing the same work: the same row, the same
// statements, the same journal settings, files side by side in one temporary
// directory. Each benchmark times both in alternating batches within one run
// and reports the per-operation times and their ratio; the store should stay
// within 1.5 times the bare cost.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/store/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace {

// Crossing this limit changes the label that compare sets and does not fail the run.
constexpr double kRatioLimit = 1.5;
constexpr const char* kRecord =
    R"({"date":"2024-06-11","dailyLevels":12,"dailyInters":3,"dailyRewards":2,"totalInters":41,"totalRewards":17})";

using eng::testing::TempDir;

// Plain SQLite with no store around it: what the store's own work is measured against.
class BareSqlite {
 public:
  explicit BareSqlite(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX drops the connection's own lock, so a BareSqlite may be used by one
    // thread at a time.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(db);
    exec(eng::SqliteStore::kJournalModePragma);
    exec(eng::SqliteStore::kSynchronousPragma);
    exec(
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT "
        "ROWID");
    // Preparing resolves table names, so this has to follow the CREATE TABLE above.
    select_ = prepare("SELECT kind, value FROM entries WHERE key = ?1");
    upsert_ = prepare(
        "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  }

  // Gives 0 when the key has no row. Parameters count from 1 but result columns from 0, so column
  // 1 is the value and column 0 the kind. SQLITE_STATIC makes SQLite read the key in place, so the
  // key must outlive the step.
  int readInt(const std::string& key) {
    sqlite3_bind_text(select_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int value = sqlite3_step(select_.get()) == SQLITE_ROW ? sqlite3_column_int(select_.get(), 1) : 0;
    // Ends the read and readies the statement for the next call; binding to a statement that is
    // still on a row is refused.
    sqlite3_reset(select_.get());
    return value;
  }

  std::string readString(const std::string& key) {
    sqlite3_bind_text(select_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::string value;
    if (sqlite3_step(select_.get()) == SQLITE_ROW) {
      // The text belongs to the statement and is lost at the reset, so it is copied out first.
      value.assign(reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 1)),
                   static_cast<std::size_t>(sqlite3_column_bytes(select_.get(), 1)));
    }
    sqlite3_reset(select_.get());
    return value;
  }

  void writeInt(const std::string& key, int value) {
    // The kind is 0 for an integer and 2 for a string; bindValue fills only the third parameter,
    // and write does the rest.
    write(key, 0, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
  }
  void writeString(const std::string& key, const std::string& value) {
    write(key, 2, [&](sqlite3_stmt* s) {
      sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

  void exec(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
  }
  Statement prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused many times.
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sql);
    }
    return Statement(stmt);
  }
  // Inserts the row, or updates it when the key exists. No transaction is opened around it, so
  // each call commits by itself and its cost includes the journal work.
  template <class BindValue>
  void write(const std::string& key, int kind, BindValue bindValue) {
    sqlite3_stmt* s = upsert_.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, kind);
    bindValue(s);
    if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error("bare upsert failed");
    sqlite3_reset(s);
  }

  // Declared before the statements so that it is destroyed after them: members go in reverse
  // order, and both statements are finalized before the connection closes.
  std::unique_ptr<sqlite3, Closer> db_;
  Statement select_;
  Statement upsert_;
};

// Both sides open in the same directory, with the store's own settings.
struct SideBySide {
  SideBySide() : bare(dir.path() / "bare.sqlite"), store(dir.path() / eng::SqliteStore::kFileName, log) {
    log.setEchoToStderr(false);
  }
  // First member, so the directory exists before either database opens and outlasts both.
  TempDir dir;
  eng::Log log;
  BareSqlite bare;
  eng::SqliteStore store;
};

// Runs `batch` bare operations and `batch` store operations per iteration,
// the order alternating between iterations so that neither side always runs
// on a warmer cache, and reports both and their ratio.
template <class Bare, class Store>
void compare(benchmark::State& state, int batch, Bare bareOp, Store storeOp) {
  using Clock = std::chrono::steady_clock;
  double bareSeconds = 0;
  double storeSeconds = 0;
  // Takes the operation by reference, so what it captures carries on between batches, and hands it
  // the index within the batch, which starts at 0 each time.
  auto timeBatch = [batch](auto& op) {
    auto start = Clock::now();
    for (int i = 0; i < batch; ++i) op(i);
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  bool bareFirst = true;
  for (auto _ : state) {
    double bare = 0;
    double store = 0;
    if (bareFirst) {
      bare = timeBatch(bareOp);
      store = timeBatch(storeOp);
    } else {
      store = timeBatch(storeOp);
      bare = timeBatch(bareOp);
    }
    bareFirst = !bareFirst;
    bareSeconds += bare;
    storeSeconds += store;
    // Manual timing needs this on every iteration. The benchmark's own time column therefore
    // covers both batches together, while the counters below separate the sides.
    state.SetIterationTime(bare + store);
  }
  // Operations of one side: 1000 iterations with a batch of 512 make 512000 for each.
  double operations = static_cast<double>(state.iterations()) * batch;
  // A ratio of the summed times, not a mean of per-iteration ratios, so one odd short batch weighs
  // little.
  double ratio = storeSeconds / bareSeconds;
  state.counters["bare_ns"] = bareSeconds * 1e9 / operations;
  state.counters["store_ns"] = storeSeconds * 1e9 / operations;
  state.counters["ratio"] = ratio;
  state.SetLabel(ratio <= kRatioLimit ? "ratio within 1.5" : "RATIO ABOVE 1.5");
}

void BM_ReadInt(benchmark::State& state) {
  SideBySide sides;
  const std::string key = "glyph_game_score";
  // Both sides get the row before timing starts, so every timed read finds it.
  sides.bare.writeInt(key, 1230);
  sides.store.setInt(key, 1230);
  compare(
      state, 512, [&](int) { benchmark::DoNotOptimize(sides.bare.readInt(key)); },
      [&](int) { benchmark::DoNotOptimize(sides.store.getInt(key, 0)); });
}

void BM_ReadString(benchmark::State& state) {
  SideBySide sides;
  const std::string key = "uac_25_record";
  sides.bare.writeString(key, kRecord);
  sides.store.setString(key, kRecord);
  compare(
      state, 512, [&](int) { benchmark::DoNotOptimize(sides.bare.readString(key)); },
      [&](int) { benchmark::DoNotOptimize(sides.store.getString(key, "")); });
}

void BM_WriteInt(benchmark::State& state) {
  SideBySide sides;
  const std::string key = "glyph_game_score";
  // Shared by both sides, so no write repeats the value already stored: the first iteration gives
  // bare 1 to 64 and the store 65 to 128. The first write of each side inserts, the later ones
  // update.
  int value = 0;
  compare(
      state, 64, [&](int) { sides.bare.writeInt(key, ++value); }, [&](int) { sides.store.setInt(key, ++value); });
}

void BM_WriteString(benchmark::State& state) {
  SideBySide sides;
  const std::string key = "uac_25_record";
  std::string record = kRecord;
  compare(
      state, 64,
      [&](int i) {
        // Index 10 is the second digit of the year, so the length stays the same while the text
        // changes with every write: i = 13 gives '3'. A batch ends on i = 63, also '3', and the
        // next begins with '0'.
        record[10] = static_cast<char>('0' + i % 10);
        sides.bare.writeString(key, record);
      },
      [&](int i) {
        record[10] = static_cast<char>('0' + i % 10);
        sides.store.setString(key, record);
      });
}

}  // namespace

// Manual time makes the benchmark use the seconds that compare reports when it chooses the number
// of iterations.
BENCHMARK(BM_ReadInt)->UseManualTime();
BENCHMARK(BM_ReadString)->UseManualTime();
BENCHMARK(BM_WriteInt)->UseManualTime();
BENCHMARK(BM_WriteString)->UseManualTime();
