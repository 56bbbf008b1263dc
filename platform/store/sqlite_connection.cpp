#include "platform/store/sqlite_connection.h"

#include <sqlite3.h>

#include "platform/store/sqlite_statement.h"

namespace eng {

void SqliteConnection::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqliteConnection::SqliteConnection(const std::string& filename) {
  sqlite3* db = nullptr;
  // The store serialises its own calls, so SQLite's per-connection mutex
  // would only add cost.
  openResult_ = sqlite3_open_v2(filename.empty() ? ":memory:" : filename.c_str(), &db,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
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
  return step == SQLITE_ROW ? std::string(statement.columnText(0)) : std::string();
}

std::string SqliteConnection::errorMessage() const {
  if (!db_) return "out of memory";
  return sqlite3_errmsg(db_.get());
}

}  // namespace eng
