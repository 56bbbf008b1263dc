/*
 * Turns each analytics call into one JSON line with its keys in the order written here, and hands
 * it to the line file.
 */
#include "platform/sim/recording_analytics.h"

#include <nlohmann/json.hpp>

#include "platform/sim/event_json.h"

namespace eng {

RecordingAnalytics::RecordingAnalytics(Options options, DelayedPost post)
    : options_(std::move(options)), post_(std::move(post)), out_(options_.file) {}

void RecordingAnalytics::checkDependencies(std::function<void(DependencyStatus)> done) {
  // The action holds its own copies of done and the status, so it does not need this object when
  // the delay ends. done is called unchecked and must not be empty.
  post_([done = std::move(done), status = options_.status] { done(status); }, options_.checkDelaySeconds);
}

void RecordingAnalytics::logEvent(std::string_view name, std::span<const EventParameter> parameters) {
  nlohmann::ordered_json line = {{"kind", "event"}, {"name", name}};
  line["params"] = toJson(parameters);
  out_.append(toLine(line));
}

void RecordingAnalytics::setUserProperty(std::string_view name, std::string_view value) {
  nlohmann::ordered_json line = {{"kind", "user_property"}, {"name", name}, {"value", value}};
  out_.append(toLine(line));
}

}  // namespace eng
