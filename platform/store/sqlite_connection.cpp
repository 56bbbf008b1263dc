/*
 * Opens SQLite databases for writing, reading or as a frozen file, and runs one-off SQL on them.
 * The constructor keeps SQLite's result code beside the handle, and the other methods test only
 * the handle, so callers check ok() first. SQLite failures come back as result codes, not
 * exceptions.
 */
#include "platform/store/sqlite_connection.h"

#include <sqlite3.h>

#include "platform/store/sqlite_statement.h"

namespace eng {

void SqliteConnection::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

// A file name as a URI path: the characters URIs give a meaning escaped.
std::string uriOf(const std::string& filename) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : filename) {
    // The percent sign is escaped too, or a name holding "%41" would be read as "A". For example,
    // "a#b" becomes "file:a%23b". The cast keeps bytes from 0x80 up from counting as negative, and
    // so as control characters.
    if (c == '%' || c == '?' || c == '#' || static_cast<unsigned char>(c) < 0x20) {
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& filename, Mode mode) {
  sqlite3* db = nullptr;
  // The store serialises its own calls, so SQLite's per-connection mutex
  // would only add cost.
  if (mode == Mode::Write || filename.empty() || filename == ":memory:") {
    openResult_ = sqlite3_open_v2(filename.empty() ? ":memory:" : filename.c_str(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  } else {
    const std::string uri = uriOf(filename) + (mode == Mode::Snapshot ? "?immutable=1" : "?mode=ro");
    openResult_ =
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  // SQLite hands out a handle even when opening fails; it carries the message.
  db_.reset(db);
}

int SqliteConnection::exec(const char* sql) {
  if (!db_) return SQLITE_MISUSE;
  return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
}

std::string SqliteConnection::queryText(const char* sql, int* result) {
  SqliteStatement statement(*this, sql);
  if (!statement.ok()) {
    *result = db_ ? sqlite3_errcode(db_.get()) : SQLITE_MISUSE;
    return {};
  }
  int step = statement.step();
  *result = (step == SQLITE_ROW || step == SQLITE_DONE) ? SQLITE_OK : step;
  // The text belongs to the statement, which ends with this function, so it is copied out.
  return step == SQLITE_ROW ? std::string(statement.columnText(0)) : std::string();
}

int SqliteConnection::copyFrom(const SqliteConnection& source) {
  if (!db_ || !source.db_) return SQLITE_MISUSE;
  sqlite3_backup* backup = sqlite3_backup_init(db_.get(), "main", source.db_.get(), "main");
  if (!backup) return sqlite3_errcode(db_.get());
  // A page count of -1 copies everything in one step. The finish call must follow even a failed
  // step, since it releases the backup.
  const int step = sqlite3_backup_step(backup, -1);
  const int finish = sqlite3_backup_finish(backup);
  // A busy or locked step is not repeated by the finish call, so the step's own code is returned.
  return step == SQLITE_DONE ? finish : step;
}

std::string SqliteConnection::errorMessage() const {
  if (!db_) return "out of memory";
  return sqlite3_errmsg(db_.get());
}

}  // namespace eng
