// The marketing SDK stand-in: appends its calls as JSON lines like
// RecordingAnalytics does:
//
//   {"kind":"init","app_id":"com.glyph.puzzle","tracker_app_id":"7..."}
//   {"kind":"start_track"}
//   {"kind":"event","name":"achieve_level","properties":{"level":3}}
//
// An event before initialize() is still written, with "before_init":true,
// so the mistake shows in the record.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/json_line_file.h"
#include "platform/sim/marketing_service.h"

namespace eng {

class RecordingMarketing final : public MarketingService {
 public:
  explicit RecordingMarketing(const std::filesystem::path& file);

  void initialize(const MarketingConfig& config) override;
  void startTrack() override;
  void trackEvent(std::string_view name) override;
  void trackEvent(std::string_view name, const nlohmann::json& properties) override;

  bool initialized() const { return initialized_; }
  std::vector<std::string> lines() const { return out_.lines(); }

 private:
  JsonLineFile out_;
  bool initialized_ = false;
};

}  // namespace eng
