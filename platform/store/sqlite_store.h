// The player's persistent key-value store, kept in an SQLite file in the data
// directory. Every write is its own committed transaction, so a process that
// is killed right after a write still finds the value on the next start; a
// clean close syncs them to the disk.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/base/log.h"
#include "platform/store/key_value_store.h"
#include "platform/store/sqlite_connection.h"
#include "platform/store/sqlite_statement.h"

namespace eng {

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "store.sqlite";
  // The journal settings of every store file; public so that measurements of
  // bare SQLite can use the very same ones. WAL with NORMAL syncing keeps each
  // commit across a killed process (the commit has reached the operating
  // system when the write returns); only a power cut may drop the last
  // commits, and it never corrupts the file.
  static constexpr const char* kJournalModePragma = "PRAGMA journal_mode=WAL";
  static constexpr const char* kSynchronousPragma = "PRAGMA synchronous=NORMAL";
  // The log is folded into the file once it holds this many pages (of 4 KiB),
  // which bounds what the next start reads back from it.
  static constexpr const char* kLogPagesPragma = "PRAGMA wal_autocheckpoint=256";

  // Opening a file takes a millisecond or two (its check, its journal
  // settings, the log read back); a store opened InBackground does that on
  // a worker while the caller goes on, and every call waits for it.
  enum class Opening { Now, InBackground };

  enum class Access {
    Write,     // the game's own: reads and writes, creating what is missing
    ReadOnly,  // a look at what is stored: nothing is created, moved or written
  };

  // Opens the store in this file, creating the file and its directory when
  // missing. Never fails. A file that is not a sound store of ours (not a
  // database, damaged, of another layout) is moved aside (with a warning
  // line) and replaced by a fresh one. A file that cannot be written for a
  // reason that may pass (permissions, a read-only disk, a full disk, a
  // lock) is left as it is: the store reads what it holds into memory and
  // plays on from there, with an error line saying that progress will not
  // be kept. The log must outlive the store.
  SqliteStore(std::filesystem::path file, Log& log, Access access = Access::Write, Opening opening = Opening::Now);

  // Syncs what the run wrote (see the .cpp) and closes the file.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool has(std::string_view key) const override;
  void remove(std::string_view key) override;
  void removeAll() override;
  void save() override {}
  // A failed write is logged once per cause; after a write that failed on a
  // lock held by another program, writes fail at once instead of waiting,
  // until one goes through again.
  std::string progressNotKept() const override;

  // False when the values do not come from the file (they live in memory
  // only and are lost at exit, or nothing could be read).
  bool persistent() const {
    ready();
    return persistent_;
  }
  const std::filesystem::path& file() const { return file_; }

 protected:
  std::optional<StoredValue> read(std::string_view key) const override;
  void write(std::string_view key, const StoredValue& value) override;

 private:
  // What the constructor does, there or on the opener.
  void open();
  // Waits for the opening, once.
  void ready() const;

  struct OpenProblem {
    std::string text;
    // True when the file itself is at fault (not a database, damaged, of an
    // unknown layout, unreadable) rather than the moment (busy, disk full).
    bool damaged = false;
  };
  // Checks one opened database and prepares the statements; on success the
  // store uses it from then on. Without writes, nothing in the file is
  // created or changed.
  std::optional<OpenProblem> tryOpen(SqliteConnection db, bool forWrites);
  void openForReading();
  // The fall-back of a file that cannot be written: what it holds (when
  // readFirst and it can be read) copied into a database in memory.
  void runInMemory(const std::string& why, bool readFirst);
  // Runs one of the modifying statements (under the lock); false when SQLite
  // refuses, with the error, and whether it is the first failure of its kind.
  bool run(SqliteStatement& statement, std::string* error, bool* firstOfItsCause);
  void reportFailure(std::string_view what, std::string_view key, const std::string& error) const;
  void reportReadFailure(std::string_view what, std::string_view key, const std::string& error) const;

  Log& log_;
  std::filesystem::path file_;
  Access access_;
  bool persistent_ = false;
  std::string notKept_;  // why nothing of this run is kept, when so from the start

  // One connection shared by the main thread and workers: calls take turns.
  mutable std::mutex mutex_;
  SqliteConnection db_;
  mutable SqliteStatement select_;
  mutable SqliteStatement exists_;
  SqliteStatement upsert_;
  SqliteStatement delete_;
  SqliteStatement deleteAll_;
  // Failed writes, under the lock.
  int failedWrites_ = 0;
  std::string firstFailure_;
  std::set<int> failureCauses_;
  bool busyWaitOff_ = false;
  // Closing leaves the synced log beside the file instead of folding it in.
  bool keepsLog_ = false;
  bool headerUnsynced_ = false;  // the file took its log on this run

  mutable std::thread opener_;
  mutable std::once_flag opened_;
};

}  // namespace eng
