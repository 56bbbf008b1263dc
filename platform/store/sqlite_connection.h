// Owns one SQLite connection. Kept free of the SQLite header so that users of
// the store do not inherit it.
#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace eng {

class SqliteConnection {
 public:
  enum class Mode {
    Write,     // read and write, creating the file when missing
    ReadOnly,  // only read an existing file, never create or change anything
    // Only read, and take the file as it is without shared memory beside it:
    // for a file in a folder that cannot be written. Later changes by
    // others are not seen.
    Snapshot,
  };

  SqliteConnection() = default;
  // Opens the database ("" or ":memory:" open a private in-memory database
  // for writing). A failed open leaves a connection whose ok() is false and
  // whose errorMessage() says why.
  explicit SqliteConnection(const std::string& filename, Mode mode = Mode::Write);

  bool ok() const { return db_ != nullptr && openResult_ == 0; }
  int openResult() const { return openResult_; }
  sqlite3* get() const { return db_.get(); }

  // Runs statements that return no rows needed by the caller; the SQLite
  // result code, 0 on success.
  int exec(const char* sql);
  // The first column of the first row of a one-line query ("" if none);
  // the result code goes to *result.
  std::string queryText(const char* sql, int* result);
  std::string errorMessage() const;
  // Copies the whole of another database into this one; the result code.
  int copyFrom(const SqliteConnection& source);

 private:
  // Closing is deferred by SQLite until the last statement of the connection
  // is finalized, so members may be destroyed in any order.
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Closer> db_;
  int openResult_ = 0;
};

}  // namespace eng
