// The marketing-events SDK the game forwards a few gameplay events to. On a
// phone this is the vendor's business SDK; RecordingMarketing stands in here.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace eng {

struct MarketingConfig {
  std::string appId;         // the app's package identifier
  std::string trackerAppId;  // the game's id with the vendor
};

class MarketingService {
 public:
  virtual ~MarketingService() = default;

  // Synchronous; events sent before it are the caller's mistake.
  virtual void initialize(const MarketingConfig& config) = 0;
  virtual void startTrack() = 0;
  virtual void trackEvent(std::string_view name) = 0;
  // properties is a JSON object.
  virtual void trackEvent(std::string_view name, const nlohmann::json& properties) = 0;

 protected:
  MarketingService() = default;
  MarketingService(const MarketingService&) = default;
  MarketingService& operator=(const MarketingService&) = default;
};

}  // namespace eng
