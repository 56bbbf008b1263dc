// The analytics stand-in: its start-up check answers a configurable status a
// moment after it is started, and every event and user property is appended
// as one JSON line to a file, so a run can be inspected afterwards.
//
//   {"kind":"event","name":"game_start","params":[{"name":"level","int":3}]}
//   {"kind":"user_property","name":"utm_source","value":"fb"}
//
// Parameter values are tagged "int", "double" or "string", in order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/analytics_service.h"
#include "platform/sim/json_line_file.h"

namespace eng {

class RecordingAnalytics final : public AnalyticsService {
 public:
  struct Options {
    std::filesystem::path file;  // empty: keep the lines in memory only
    DependencyStatus status = DependencyStatus::Available;
    float checkDelaySeconds = 0.5f;
  };

  RecordingAnalytics(Options options, DelayedPost post);

  void checkDependencies(std::function<void(DependencyStatus)> done) override;
  void logEvent(std::string_view name, std::span<const EventParameter> parameters) override;
  void setUserProperty(std::string_view name, std::string_view value) override;

  // Every line written so far, oldest first.
  std::vector<std::string> lines() const { return out_.lines(); }

 private:
  Options options_;
  DelayedPost post_;
  JsonLineFile out_;
};

}  // namespace eng
