// A key-value store that lives only as long as the object: for tests, and
// the same behaviour as the persistent store apart from surviving a restart.
#pragma once

#include <map>
#include <mutex>

#include "platform/store/key_value_store.h"

namespace eng {

class MemoryStore final : public KeyValueStore {
 public:
  bool has(std::string_view key) const override;
  void remove(std::string_view key) override;
  void removeAll() override;
  void save() override {}
  std::string progressNotKept() const override { return "the values live in memory only"; }

 protected:
  std::optional<StoredValue> read(std::string_view key) const override;
  void write(std::string_view key, const StoredValue& value) override;

 private:
  mutable std::mutex mutex_;  // workers may write while the main thread reads
  std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace eng
