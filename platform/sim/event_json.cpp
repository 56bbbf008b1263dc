/*
 * Visits each parameter's variant and files the value under a key named after its type, so a
 * reader can tell the integer 3 from the double 3.0.
 */
#include "platform/sim/event_json.h"

#include <type_traits>

namespace eng {

nlohmann::ordered_json toJson(std::span<const EventParameter> parameters) {
  // Starting from an explicit array makes an empty parameter list come out as [] instead of null.
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const EventParameter& p : parameters) {
    nlohmann::ordered_json entry = {{"name", p.name}};
    std::visit(
        [&entry](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::int64_t>) {
            entry["int"] = v;
          } else if constexpr (std::is_same_v<V, double>) {
            entry["double"] = v;
          } else {
            entry["string"] = v;
          }
        },
        p.value);
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace eng
