// Owns one prepared SQLite statement. Statements are prepared once and kept:
// each use binds, steps, and resets (ScopedReset makes the reset certain).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct sqlite3_stmt;

namespace eng {

class SqliteConnection;

class SqliteStatement {
 public:
  SqliteStatement() = default;
  // ok() is false when the SQL does not compile; the connection's
  // errorMessage() says why.
  SqliteStatement(const SqliteConnection& connection, std::string_view sql);

  bool ok() const { return stmt_ != nullptr; }

  // Parameters are numbered from 1. Text is bound without a copy: it must
  // stay alive until the statement is reset.
  void bind(int index, std::string_view text);
  void bind(int index, std::int64_t value);
  void bind(int index, double value);

  // The SQLite result code: SQLITE_ROW, SQLITE_DONE or an error.
  int step();
  void reset();

  // Column accessors for the current row, numbered from 0.
  int columnType(int index) const;
  std::int64_t columnInt64(int index) const;
  double columnDouble(int index) const;
  // Valid until the next step or reset.
  std::string_view columnText(int index) const;

  // Resets the statement when the scope ends, so a statement never stays in
  // the middle of a run (which would hold a read transaction open).
  class ScopedReset {
   public:
    explicit ScopedReset(SqliteStatement& statement) : statement_(statement) {}
    ~ScopedReset() { statement_.reset(); }
    ScopedReset(const ScopedReset&) = delete;
    ScopedReset& operator=(const ScopedReset&) = delete;

   private:
    SqliteStatement& statement_;
  };

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

}  // namespace eng
