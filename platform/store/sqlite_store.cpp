#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>

namespace eng {
namespace {

// The kind column: which alternative of StoredValue a row holds.
enum class Kind : std::int64_t { Int = 0, Float = 1, String = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// A busy file means another process of the game holds it for a moment; a
// short wait beats failing the write.
constexpr int kBusyTimeoutMs = 250;

// Only a file that is not a sound database of ours is damage. A file that
// cannot be opened or written (permissions, a journal of another user, a
// full disk, a lock) may well be fine: it is left where it is.
bool isDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

bool isBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

// Renames the file (and its journal, which belongs to it) to a free
// timestamped name next to it; empty when the rename fails.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string* error) {
  std::string base = file.string() + ".corrupt-" + utcStamp();
  std::filesystem::path target = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  std::filesystem::rename(file, target, ec);
  if (ec) {
    *error = ec.message();
    return {};
  }
  // A journal left next to a fresh file would be replayed into it.
  for (const char* journal : {"-wal", "-journal"}) {
    std::filesystem::path from = withSuffix(file, journal);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, withSuffix(target, journal), ec);
  }
  std::filesystem::remove(withSuffix(file, "-shm"), ec);
  return target;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, Log& log, Access access, Opening opening)
    : log_(log), file_(std::move(file)), access_(access) {
  if (opening == Opening::InBackground) {
    try {
      opener_ = std::thread([this] { open(); });
      return;
    } catch (const std::system_error&) {
      // No thread to be had: opened here and now.
    }
  }
  open();
}

void SqliteStore::ready() const {
  std::call_once(opened_, [this] {
    if (opener_.joinable()) opener_.join();
  });
}

void SqliteStore::open() {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file_, ec);
  const bool exists = std::filesystem::exists(status);
  // SQLite would wait for ever on a pipe, and a folder is no store.
  if (exists && !std::filesystem::is_regular_file(status)) {
    const std::string why =
        std::filesystem::is_directory(status) ? "a folder is in its place" : "it is not a regular file";
    if (access_ == Access::ReadOnly) {
      log_.error("store: cannot read " + file_.string() + " (" + why + ")");
      notKept_ = why;
      return;
    }
    runInMemory(why, false);
    return;
  }
  if (access_ == Access::ReadOnly) {
    openForReading();
    return;
  }

  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::optional<OpenProblem> problem = tryOpen(SqliteConnection(file_.string()), true);
  if (!problem) {
    persistent_ = true;
    return;
  }
  if (problem->damaged && std::filesystem::exists(file_, ec)) {
    std::string renameError;
    std::filesystem::path aside = moveAside(file_, &renameError);
    if (!aside.empty()) {
      log_.warning("store: " + file_.string() + " is unreadable or corrupt (" + problem->text + "); moved it to " +
                   aside.string() + " and started a fresh store");
      problem = tryOpen(SqliteConnection(file_.string()), true);
      if (!problem) {
        persistent_ = true;
        return;
      }
    } else {
      problem->text += "; moving it aside failed: " + renameError;
    }
  }
  runInMemory(problem->text, !problem->damaged);
}

void SqliteStore::openForReading() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) {
    notKept_ = "there is no store";
    return;
  }
  std::optional<OpenProblem> problem;
  // A store without a log beside it holds everything in its file: it is
  // read as a frozen copy, which makes nothing beside it. With a log there
  // (kept from the last run, a game running, or one that was killed) it is
  // read beside that log, so that the log's changes are seen; a frozen copy
  // is the last resort where even the shared memory beside it cannot be made.
  using Mode = SqliteConnection::Mode;
  const bool logBeside = std::filesystem::exists(withSuffix(file_, "-wal"), ec);
  const std::array<Mode, 2> modes =
      logBeside ? std::array{Mode::ReadOnly, Mode::Snapshot} : std::array{Mode::Snapshot, Mode::ReadOnly};
  for (const Mode mode : modes) {
    problem = tryOpen(SqliteConnection(file_.string(), mode), false);
    if (!problem) {
      persistent_ = true;
      notKept_ = "the store was opened for reading only";
      return;
    }
    if (problem->damaged) break;
  }
  log_.error("store: cannot read " + file_.string() + " (" + problem->text + ")");
  notKept_ = problem->text;
}

void SqliteStore::runInMemory(const std::string& why, bool readFirst) {
  SqliteConnection memory(":memory:");
  bool copied = false;
  std::error_code ec;
  if (readFirst && std::filesystem::exists(file_, ec)) {
    for (const SqliteConnection::Mode mode : {SqliteConnection::Mode::ReadOnly, SqliteConnection::Mode::Snapshot}) {
      SqliteConnection source(file_.string(), mode);
      int rc = SQLITE_OK;
      if (source.ok() && source.queryText("PRAGMA quick_check", &rc) == "ok" && rc == SQLITE_OK &&
          memory.copyFrom(source) == SQLITE_OK) {
        copied = true;
        break;
      }
    }
  }
  notKept_ = "the store " + file_.string() + " cannot be written: " + why;
  if (copied)
    log_.error("store: cannot keep progress in " + file_.string() + " (" + why +
               "); playing on from what it holds, in memory: progress will not be kept");
  else
    log_.error("store: cannot use " + file_.string() + " (" + why +
               "); keeping this run's values in memory only: progress will not be kept");
  if (std::optional<OpenProblem> problem = tryOpen(std::move(memory), true)) {
    log_.error("store: no in-memory store either (" + problem->text + "); every read answers its default");
  }
}

std::optional<SqliteStore::OpenProblem> SqliteStore::tryOpen(SqliteConnection db, bool forWrites) {
  auto fail = [&db](int code, std::string what, bool damaged = false) {
    return OpenProblem{what.empty() ? db.errorMessage() : std::move(what), damaged || isDamage(code)};
  };
  if (!db.ok()) return fail(db.openResult(), "");
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // No connection folds its log into the file as it closes: a file found
  // damaged is moved aside as it was, and a sound one keeps its log beside
  // it (see ~SqliteStore).
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  int rc = SQLITE_OK;
  std::string check = db.queryText("PRAGMA quick_check", &rc);
  if (rc != SQLITE_OK) return fail(rc, "");
  if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + check);
  // The journal the file has once it is set: "wal" where write-ahead
  // logging can be had.
  std::string journal;
  auto setJournal = [&]() -> std::optional<OpenProblem> {
    journal = db.queryText(kJournalModePragma, &rc);
    if (rc != SQLITE_OK) return fail(rc, "");
    // Without write-ahead logging (a file system without shared memory, or an
    // in-memory database), full syncing keeps the same promise.
    rc = db.exec(journal == "wal" ? kSynchronousPragma : "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc, "");
    return std::nullopt;
  };
  // A database without a single page (a first start) holds nothing to look
  // after: it takes its journal at once, so that its table is made through
  // the log like every later write rather than through a rollback journal,
  // and without syncing the header that records the journal, which the
  // close syncs before the log. Before that a power cut can cost nothing but
  // the empty file.
  bool journalSet = false;
  // A store kept in write-ahead logging before this run has its file's
  // header synced; one switched to it now does not, until its close.
  bool loggedBefore = false;
  if (forWrites) {
    loggedBefore = db.queryText("PRAGMA journal_mode", &rc) == "wal";
    if (rc != SQLITE_OK) return fail(rc, "");
    if (sqlite3_db_readonly(db.get(), "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
    const std::string pages = db.queryText("PRAGMA page_count", &rc);
    if (rc != SQLITE_OK) return fail(rc, "");
    if (pages == "0") {
      rc = db.exec("PRAGMA synchronous=OFF");
      if (rc != SQLITE_OK) return fail(rc, "");
      if (std::optional<OpenProblem> problem = setJournal()) return problem;
      journalSet = true;
    }
    // A store of another layout (a view or table of that name) cannot be used.
    rc = db.exec(kSchema);
    if (rc != SQLITE_OK) return fail(rc, "", (rc & 0xff) == SQLITE_ERROR);
  }

  SqliteStatement select(db, "SELECT kind, value FROM entries WHERE key = ?1");
  SqliteStatement exists(db, "SELECT 1 FROM entries WHERE key = ?1");
  SqliteStatement upsert(db,
                         "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  SqliteStatement remove(db, "DELETE FROM entries WHERE key = ?1");
  SqliteStatement removeAll(db, "DELETE FROM entries");
  for (const SqliteStatement* statement : {&select, &exists, &upsert, &remove, &removeAll}) {
    if (!statement->ok()) return fail(SQLITE_ERROR, "unexpected table layout: " + db.errorMessage(), true);
  }

  // Only now that the file is known to be ours may its journal be changed.
  if (forWrites && !journalSet)
    if (std::optional<OpenProblem> problem = setJournal()) return problem;
  // See ~SqliteStore: closing syncs the log and leaves it beside the file.
  const bool keepLog = forWrites && journal == "wal";
  if (keepLog) db.exec(kLogPagesPragma);  // without it, the log is folded at SQLite's own bound

  std::lock_guard lock(mutex_);
  select_ = std::move(select);
  exists_ = std::move(exists);
  upsert_ = std::move(upsert);
  delete_ = std::move(remove);
  deleteAll_ = std::move(removeAll);
  db_ = std::move(db);
  keepsLog_ = keepLog;
  headerUnsynced_ = keepLog && !loggedBefore;
  return std::nullopt;
}

SqliteStore::~SqliteStore() {
  ready();
  std::lock_guard lock(mutex_);
  if (!keepsLog_ || !db_.ok()) return;
  // Every commit of the run is in the log. Syncing the log alone makes them
  // last through a power cut, as the checkpoint a close would run does,
  // with one sync instead of the four that the checkpoint, the log's removal
  // and its making again on the next start cost; the log is folded into
  // the file once it grows past its bound. A file that took its log on
  // this run is synced first: without its header a log is not read back.
  const auto sync = [&](int pointer, const char* which) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_.get(), "main", pointer, &file) != SQLITE_OK || !file || !file->pMethods ||
        file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
      log_.warning("store: syncing " + file_.string() + which + " failed; the last changes may not last a power cut");
      return false;
    }
    return true;
  };
  if (headerUnsynced_ && !sync(SQLITE_FCNTL_FILE_POINTER, "")) return;
  sync(SQLITE_FCNTL_JOURNAL_POINTER, "-wal");
}

std::optional<StoredValue> SqliteStore::read(std::string_view key) const {
  ready();
  std::optional<StoredValue> result;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    if (!select_.ok()) return std::nullopt;
    SqliteStatement::ScopedReset done(select_);
    select_.bind(1, key);
    int rc = select_.step();
    if (rc == SQLITE_ROW) {
      switch (static_cast<Kind>(select_.columnInt64(0))) {
        case Kind::Int: {
          std::int64_t value = select_.columnInt64(1);
          // A value no int can hold was not written by this store: treat it as absent.
          if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            result = StoredValue(static_cast<int>(value));
          }
          break;
        }
        case Kind::Float:
          // SQLite keeps NaN as NULL.
          result = StoredValue(select_.columnType(1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                                    : static_cast<float>(select_.columnDouble(1)));
          break;
        case Kind::String:
          result = StoredValue(std::in_place_type<std::string>, select_.columnText(1));
          break;
      }
    } else if (rc != SQLITE_DONE) {
      error = db_.errorMessage();
    }
  }
  // Logged outside the lock, so that a log sink may use the store.
  if (!error.empty()) reportReadFailure("read", key, error);
  return result;
}

void SqliteStore::write(std::string_view key, const StoredValue& value) {
  ready();
  std::string error;
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    if (!upsert_.ok()) return;
    upsert_.bind(1, key);
    if (const int* i = std::get_if<int>(&value)) {
      upsert_.bind(2, static_cast<std::int64_t>(Kind::Int));
      upsert_.bind(3, static_cast<std::int64_t>(*i));
    } else if (const float* f = std::get_if<float>(&value)) {
      upsert_.bind(2, static_cast<std::int64_t>(Kind::Float));
      upsert_.bind(3, static_cast<double>(*f));
    } else {
      upsert_.bind(2, static_cast<std::int64_t>(Kind::String));
      upsert_.bind(3, std::string_view(std::get<std::string>(value)));
    }
    if (run(upsert_, &error, &first)) return;
  }
  if (first) reportFailure("write", key, error);
}

bool SqliteStore::has(std::string_view key) const {
  ready();
  std::string error;
  {
    std::lock_guard lock(mutex_);
    if (!exists_.ok()) return false;
    SqliteStatement::ScopedReset done(exists_);
    exists_.bind(1, key);
    int rc = exists_.step();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    error = db_.errorMessage();
  }
  reportReadFailure("look up", key, error);
  return false;
}

void SqliteStore::remove(std::string_view key) {
  ready();
  std::string error;
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    if (!delete_.ok()) return;
    delete_.bind(1, key);
    if (run(delete_, &error, &first)) return;
  }
  if (first) reportFailure("remove", key, error);
}

void SqliteStore::removeAll() {
  ready();
  std::string error;
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    if (!deleteAll_.ok()) return;
    if (run(deleteAll_, &error, &first)) return;
  }
  if (first) log_.error("store: cannot remove all keys: " + error + " (said once for this cause)");
}

std::string SqliteStore::progressNotKept() const {
  ready();
  std::lock_guard lock(mutex_);
  if (!notKept_.empty()) return notKept_;
  if (failedWrites_ == 0) return {};
  return std::to_string(failedWrites_) + (failedWrites_ == 1 ? " write" : " writes") + " to " + file_.string() +
         " failed (" + firstFailure_ + ")";
}

bool SqliteStore::run(SqliteStatement& statement, std::string* error, bool* firstOfItsCause) {
  SqliteStatement::ScopedReset done(statement);
  const int rc = statement.step();
  if (rc == SQLITE_DONE) {
    if (busyWaitOff_) {
      sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
      busyWaitOff_ = false;
    }
    return true;
  }
  *error = db_.errorMessage();
  // Another program holds the file: waiting on every write would stall the
  // game frame after frame. Writes fail at once until one goes through.
  if (isBusy(rc) && !busyWaitOff_) {
    sqlite3_busy_timeout(db_.get(), 0);
    busyWaitOff_ = true;
  }
  if (failedWrites_++ == 0) firstFailure_ = *error;
  *firstOfItsCause = failureCauses_.insert(rc & 0xff).second;
  return false;
}

void SqliteStore::reportFailure(std::string_view what, std::string_view key, const std::string& error) const {
  log_.error("store: cannot " + std::string(what) + " \"" + std::string(key) + "\": " + error +
             "; this run's progress is not being kept (said once for this cause)");
}

void SqliteStore::reportReadFailure(std::string_view what, std::string_view key, const std::string& error) const {
  log_.error("store: cannot " + std::string(what) + " \"" + std::string(key) + "\": " + error);
}

}  // namespace eng
