/*
 * Keeps the values in a map in memory and takes the same mutex for each operation, so calls from
 * several threads take turns.
 */
#include "platform/store/memory_store.h"

namespace eng {

bool MemoryStore::has(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void MemoryStore::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemoryStore::removeAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
}

std::optional<StoredValue> MemoryStore::read(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // Copied out under the lock, so a later write or remove cannot change what the caller holds.
  return it->second;
}

void MemoryStore::write(std::string_view key, const StoredValue& value) {
  std::lock_guard lock(mutex_);
  if (auto it = values_.find(key); it != values_.end()) {
    // Replaces the type too: after int 3 is overwritten with the string "3", getInt answers its
    // default.
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

}  // namespace eng
