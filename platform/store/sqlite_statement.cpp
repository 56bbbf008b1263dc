/*
 * Wraps a prepared SQLite statement from compiling to finalizing. A statement that failed to
 * compile stays empty: binding and resetting it do nothing, and step() answers SQLITE_MISUSE. The
 * column accessors have no such check and need a step() that returned SQLITE_ROW.
 */
#include "platform/store/sqlite_statement.h"

#include <sqlite3.h>

#include "platform/store/sqlite_connection.h"

namespace eng {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqliteStatement::SqliteStatement(const SqliteConnection& connection, std::string_view sql) {
  if (!connection.get()) return;
  sqlite3_stmt* stmt = nullptr;
  // The length is passed because a view need not end in a zero byte. The persistent flag tells
  // SQLite that the statement will be kept for long.
  if (sqlite3_prepare_v3(connection.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                         nullptr) == SQLITE_OK) {
    stmt_.reset(stmt);
  } else {
    sqlite3_finalize(stmt);
  }
}

void SqliteStatement::bind(int index, std::string_view text) {
  // A null pointer would bind SQL NULL, but an empty view is an empty text.
  if (stmt_)
    sqlite3_bind_text(stmt_.get(), index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

void SqliteStatement::bind(int index, std::int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_.get(), index, value);
}

void SqliteStatement::bind(int index, double value) {
  if (stmt_) sqlite3_bind_double(stmt_.get(), index, value);
}

int SqliteStatement::step() { return stmt_ ? sqlite3_step(stmt_.get()) : SQLITE_MISUSE; }

void SqliteStatement::reset() {
  // Bound values survive a reset, so each use must bind its parameters afresh.
  if (stmt_) sqlite3_reset(stmt_.get());
}

int SqliteStatement::columnType(int index) const { return sqlite3_column_type(stmt_.get(), index); }

std::int64_t SqliteStatement::columnInt64(int index) const { return sqlite3_column_int64(stmt_.get(), index); }

double SqliteStatement::columnDouble(int index) const { return sqlite3_column_double(stmt_.get(), index); }

std::string_view SqliteStatement::columnText(int index) const {
  // Fetched before the byte count, since this call may convert the value to UTF-8 and change its
  // length.
  const unsigned char* text = sqlite3_column_text(stmt_.get(), index);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), index))};
}

}  // namespace eng
