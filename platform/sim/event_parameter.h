// A named, typed value handed to the analytics stand-ins: the three kinds a
// phone analytics service takes once the game has converted its own values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace eng {

using EventValue = std::variant<std::int64_t, double, std::string>;

struct EventParameter {
  std::string name;
  EventValue value;
};

// Schedules an action on the main thread after a delay in seconds of game
// time; the game routes it through its dispatcher, tests run it by hand.
using DelayedPost = std::function<void(std::function<void()> action, float delaySeconds)>;

}  // namespace eng
