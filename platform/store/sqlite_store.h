// The player's persistent key-value store, kept in an SQLite file in the data
// directory. Every write is its own committed transaction, so a process that
// is killed right after a write still finds the value on the next start.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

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

  // Opens the store in this file, creating the file and its directory when
  // missing. Never fails: a corrupt or unreadable file is moved aside (with a
  // warning line) and replaced by a fresh one; when no file can be used at
  // all, the store keeps this run's values in memory (with an error line).
  // The log must outlive the store.
  SqliteStore(std::filesystem::path file, Log& log);

  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool has(std::string_view key) const override;
  void remove(std::string_view key) override;
  void removeAll() override;
  void save() override {}

  // False when the values live in memory only and are lost at exit.
  bool persistent() const { return persistent_; }
  const std::filesystem::path& file() const { return file_; }

 protected:
  std::optional<StoredValue> read(std::string_view key) const override;
  void write(std::string_view key, const StoredValue& value) override;

 private:
  struct OpenProblem {
    std::string text;
    // True when the file itself is at fault (not a database, damaged, of an
    // unknown layout, unreadable) rather than the moment (busy, disk full).
    bool damaged = false;
  };
  // Opens and checks one database and prepares the statements; on success
  // the store uses it from then on.
  std::optional<OpenProblem> tryOpen(const std::string& filename);
  // Runs one of the modifying statements; false (with the error in *error)
  // when SQLite refuses.
  bool run(SqliteStatement& statement, std::string* error);
  void reportFailure(std::string_view what, std::string_view key, const std::string& error) const;

  Log& log_;
  std::filesystem::path file_;
  bool persistent_ = false;

  // One connection shared by the main thread and workers: calls take turns.
  mutable std::mutex mutex_;
  SqliteConnection db_;
  mutable SqliteStatement select_;
  mutable SqliteStatement exists_;
  SqliteStatement upsert_;
  SqliteStatement delete_;
  SqliteStatement deleteAll_;
};

}  // namespace eng
