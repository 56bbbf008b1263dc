/*
 * Writes each marketing call as one JSON line and remembers whether initialize() has run, so that
 * both forms of trackEvent can mark events that came before it.
 */
#include "platform/sim/recording_marketing.h"

#include <nlohmann/json.hpp>

#include "platform/sim/event_json.h"

namespace eng {

RecordingMarketing::RecordingMarketing(const std::filesystem::path& file) : out_(file) {}

void RecordingMarketing::initialize(const MarketingConfig& config) {
  initialized_ = true;
  out_.append(toLine(
      nlohmann::ordered_json{{"kind", "init"}, {"app_id", config.appId}, {"tracker_app_id", config.trackerAppId}}));
}

void RecordingMarketing::startTrack() { out_.append(toLine(nlohmann::ordered_json{{"kind", "start_track"}})); }

void RecordingMarketing::trackEvent(std::string_view name) {
  nlohmann::ordered_json line = {{"kind", "event"}, {"name", name}};
  if (!initialized_) line["before_init"] = true;
  out_.append(toLine(line));
}

void RecordingMarketing::trackEvent(std::string_view name, const nlohmann::json& properties) {
  // A plain json, unlike the ordered lines above, sorts its keys: an early event comes out as
  // before_init, kind, name, properties.
  nlohmann::json line = {{"kind", "event"}, {"name", name}, {"properties", properties}};
  if (!initialized_) line["before_init"] = true;
  out_.append(toLine(line));
}

}  // namespace eng
