#include "analytics/event_params.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

namespace glyph {
namespace {

// Shortest text that reads back as the same number, as the services show it.
template <class T>
std::string shortest(T v) {
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc{} ? std::string(buf.data(), end) : std::string();
}

}  // namespace

double widenAsWritten(float v) {
  const std::string text = shortest(v);
  double out = v;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

std::string EventParamValue::text() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else {
          return shortest(v);
        }
      },
      value_);
}

EventParams::EventParams(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) add(e.first, e.second);
}

EventParams& EventParams::add(std::string name, EventParamValue value) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; });
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace_back(std::move(name), std::move(value));
  }
  return *this;
}

const EventParamValue* EventParams::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

std::string_view EventParams::stringOf(std::string_view name) const {
  const EventParamValue* v = find(name);
  if (!v) return {};
  const std::string* s = v->getIf<std::string>();
  return s ? std::string_view(*s) : std::string_view();
}

nlohmann::ordered_json toJson(const EventParams& params) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [name, value] : params) {
    std::visit(
        [&](const auto& v) {
          // A float goes in as the double its shortest text reads as, so
          // 0.1f is written 0.1 and not 0.10000000149011612.
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            out[name] = widenAsWritten(v);
          } else {
            out[name] = v;
          }
        },
        value.storage());
  }
  return out;
}

}  // namespace glyph
