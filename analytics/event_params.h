// The parameters of an analytics event: typed values under names, kept in the
// order they were added, because that is the order the services receive them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace glyph {

// One parameter value. The constructors are implicit on purpose so that call
// sites read like a table: params.add("level", 3).add("mode", "daily").
class EventParamValue {
 public:
  using Storage = std::variant<std::int32_t, std::int64_t, float, double, std::string, bool>;

  EventParamValue(std::int32_t v) : value_(v) {}                       // NOLINT(google-explicit-constructor)
  EventParamValue(std::int64_t v) : value_(v) {}                       // NOLINT(google-explicit-constructor)
  EventParamValue(float v) : value_(v) {}                              // NOLINT(google-explicit-constructor)
  EventParamValue(double v) : value_(v) {}                             // NOLINT(google-explicit-constructor)
  EventParamValue(bool v) : value_(v) {}                               // NOLINT(google-explicit-constructor)
  EventParamValue(std::string v) : value_(std::move(v)) {}             // NOLINT(google-explicit-constructor)
  EventParamValue(std::string_view v) : value_(std::string(v)) {}      // NOLINT(google-explicit-constructor)
  EventParamValue(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT(google-explicit-constructor)

  const Storage& storage() const { return value_; }
  template <class T>
  const T* getIf() const {
    return std::get_if<T>(&value_);
  }
  // The readable form: numbers in decimal, bools as "True"/"False".
  std::string text() const;

  friend bool operator==(const EventParamValue&, const EventParamValue&) = default;

 private:
  Storage value_;
};

class EventParams {
 public:
  using Entry = std::pair<std::string, EventParamValue>;

  EventParams() = default;
  EventParams(std::initializer_list<Entry> entries);

  // Adding a name that is already there replaces its value in place, so the
  // first position of a name is the one delivered.
  EventParams& add(std::string name, EventParamValue value);
  const EventParamValue* find(std::string_view name) const;
  // The value as text when it is a string parameter, else empty.
  std::string_view stringOf(std::string_view name) const;

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  friend bool operator==(const EventParams&, const EventParams&) = default;

 private:
  std::vector<Entry> entries_;
};

// The double whose shortest text equals the float's: 0.1f gives 0.1. For
// texts meant for people or for JSON; the analytics delivery widens exactly.
double widenAsWritten(float v);

// A JSON object with one member per parameter, in order (the text form that
// the marketing service receives).
nlohmann::ordered_json toJson(const EventParams& params);

}  // namespace glyph
