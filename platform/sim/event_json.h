// Serialises typed event parameters for the stand-ins' records, keeping
// their order and their type.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "platform/sim/event_parameter.h"

namespace eng {

// [{"name":"level","int":3},{"name":"ratio","double":0.5},{"name":"s","string":"x"}]
nlohmann::ordered_json toJson(std::span<const EventParameter> parameters);

// One record line; text that is not valid UTF-8 is replaced, never thrown on.
template <class Json>
std::string toLine(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace eng
