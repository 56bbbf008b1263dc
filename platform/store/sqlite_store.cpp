#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

namespace eng {
namespace {

// The kind column: which alternative of StoredValue a row holds.
enum class Kind : std::int64_t { Int = 0, Float = 1, String = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// A busy file means another process of the game holds it for a moment; a
// short wait beats failing the write.
constexpr int kBusyTimeoutMs = 250;

bool isDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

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

SqliteStore::SqliteStore(std::filesystem::path file, Log& log) : log_(log), file_(std::move(file)) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

  std::optional<OpenProblem> problem = tryOpen(file_.string());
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
      problem = tryOpen(file_.string());
      if (!problem) {
        persistent_ = true;
        return;
      }
    } else {
      problem->text += "; moving it aside failed: " + renameError;
    }
  }
  log_.error("store: cannot use " + file_.string() + " (" + problem->text +
             "); keeping this run's values in memory only, they are lost at exit");
  if (std::optional<OpenProblem> memory = tryOpen(":memory:")) {
    log_.error("store: no in-memory store either (" + memory->text + "); every read answers its default");
  }
}

std::optional<SqliteStore::OpenProblem> SqliteStore::tryOpen(const std::string& filename) {
  SqliteConnection db(filename);
  auto fail = [&db](int code, std::string what, bool damaged = false) {
    return OpenProblem{what.empty() ? db.errorMessage() : std::move(what), damaged || isDamage(code)};
  };
  if (!db.ok()) return fail(db.openResult(), "");
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  int rc = SQLITE_OK;
  std::string check = db.queryText("PRAGMA quick_check", &rc);
  if (rc != SQLITE_OK) return fail(rc, "");
  if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + check);
  if (sqlite3_db_readonly(db.get(), "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

  // A store of another layout (a view or table of that name) cannot be used.
  rc = db.exec(kSchema);
  if (rc != SQLITE_OK) return fail(rc, "", (rc & 0xff) == SQLITE_ERROR);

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
  std::string mode = db.queryText(kJournalModePragma, &rc);
  if (rc != SQLITE_OK) return fail(rc, "");
  // Without write-ahead logging (a file system without shared memory, or an
  // in-memory database), full syncing keeps the same promise.
  rc = db.exec(mode == "wal" ? kSynchronousPragma : "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return fail(rc, "");

  std::lock_guard lock(mutex_);
  select_ = std::move(select);
  exists_ = std::move(exists);
  upsert_ = std::move(upsert);
  delete_ = std::move(remove);
  deleteAll_ = std::move(removeAll);
  db_ = std::move(db);
  return std::nullopt;
}

std::optional<StoredValue> SqliteStore::read(std::string_view key) const {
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
  if (!error.empty()) reportFailure("read", key, error);
  return result;
}

void SqliteStore::write(std::string_view key, const StoredValue& value) {
  std::string error;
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
    if (run(upsert_, &error)) return;
  }
  reportFailure("write", key, error);
}

bool SqliteStore::has(std::string_view key) const {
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
  reportFailure("look up", key, error);
  return false;
}

void SqliteStore::remove(std::string_view key) {
  std::string error;
  {
    std::lock_guard lock(mutex_);
    if (!delete_.ok()) return;
    delete_.bind(1, key);
    if (run(delete_, &error)) return;
  }
  reportFailure("remove", key, error);
}

void SqliteStore::removeAll() {
  std::string error;
  {
    std::lock_guard lock(mutex_);
    if (!deleteAll_.ok()) return;
    if (run(deleteAll_, &error)) return;
  }
  log_.error("store: cannot remove all keys: " + error);
}

bool SqliteStore::run(SqliteStatement& statement, std::string* error) {
  SqliteStatement::ScopedReset done(statement);
  if (statement.step() == SQLITE_DONE) return true;
  *error = db_.errorMessage();
  return false;
}

void SqliteStore::reportFailure(std::string_view what, std::string_view key, const std::string& error) const {
  log_.error("store: cannot " + std::string(what) + " \"" + std::string(key) + "\": " + error);
}

}  // namespace eng
