// The player's persistent key-value store: integers, floats and strings under
// string keys. Callers read a value together with its default on every access
// and never cache it, so every read here reaches the backing store.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// A stored value keeps the type it was written with; reading it as another
// type answers the caller's default, the way an absent key does.
using StoredValue = std::variant<int, float, std::string>;

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  int getInt(std::string_view key, int def = 0) const { return get<int>(key, def); }
  float getFloat(std::string_view key, float def = 0.0f) const { return get<float>(key, def); }
  std::string getString(std::string_view key, std::string def = {}) const {
    return get<std::string>(key, std::move(def));
  }

  void setInt(std::string_view key, int value) { write(key, StoredValue(value)); }
  void setFloat(std::string_view key, float value) { write(key, StoredValue(value)); }
  void setString(std::string_view key, std::string_view value) {
    write(key, StoredValue(std::in_place_type<std::string>, value));
  }

  virtual bool has(std::string_view key) const = 0;
  virtual void remove(std::string_view key) = 0;
  virtual void removeAll() = 0;
  // Makes earlier writes durable. Stores that commit every write at once keep
  // it only for callers written against stores that batch.
  virtual void save() = 0;
  // Empty while everything written has been kept for the next run; else why
  // not (a store in memory only, a write that failed), for the run to say.
  virtual std::string progressNotKept() const = 0;

 protected:
  KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = default;
  KeyValueStore& operator=(const KeyValueStore&) = default;

  // Empty for an absent key, and also when the backing store fails (the
  // implementation logs that): either way the caller's default applies.
  virtual std::optional<StoredValue> read(std::string_view key) const = 0;
  virtual void write(std::string_view key, const StoredValue& value) = 0;

 private:
  template <class T>
  T get(std::string_view key, T def) const {
    std::optional<StoredValue> value = read(key);
    if (!value) return def;
    if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
    return def;
  }
};

}  // namespace eng
