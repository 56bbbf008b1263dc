/*
 * Starts the marketing SDK on the UI thread and passes events to it. Configuration() has to be
 * filled in before InitializeSDK; LogEvent drops events until the queued start has set jc_.
 */
#include "analytics/tiktok_business.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/sim/marketing_service.h"

namespace glyph {

TiktokBusiness::TiktokBusiness(eng::MarketingService& sdk, eng::Log& log, UiThread runOnUiThread)
    : sdk_(sdk), log_(log), runOnUiThread_(std::move(runOnUiThread)) {}

TiktokBussinessConfiguration& TiktokBusiness::Configuration() {
  // Made on first use and once only, even if several threads ask at the same time.
  std::call_once(configurationMade_, [this] { configuration_ = std::make_unique<TiktokBussinessConfiguration>(); });
  return *configuration_;
}

void TiktokBusiness::InitializeSDK(InitCallback callback) {
  log_.info("Tiktok Business Init SDK start");
  // The queued work holds a bare this, so the object must outlive it.
  runOnUiThread_([this, callback = std::move(callback)] {
    const TiktokBussinessConfiguration& config = Configuration();
    log_.info("Tiktok Business init ");
    log_.info("appid is :" + config.appId);
    log_.info("tiktok business id is :" + config.businessId);
    sdk_.initialize({config.appId, config.businessId});
    // Set after initialize, so that LogEvent cannot reach the SDK earlier.
    jc_ = &sdk_;
    sdk_.startTrack();
    sdk_.trackEvent("login");
    if (callback) callback(true, "init sdk success");
  });
}

void TiktokBusiness::LogEvent(std::string_view eventName, std::string_view param) {
  eng::MarketingService* jc = jc_;
  if (!jc) {
    log_.error("jc is null ... init sdk before using it");
    return;
  }
  // Turning the text into the SDK's JSON object; text that is not an object
  // still sends the event, without properties.
  nlohmann::json properties = nlohmann::json::parse(param, nullptr, false);
  // Parsing runs without exceptions: malformed text gives a discarded value, which is no object
  // either and takes this branch.
  if (!properties.is_object()) {
    log_.warning("tiktok event " + std::string(eventName) +
                 ": parameters are not a JSON object: " + std::string(param));
    properties = nlohmann::json::object();
  }
  jc->trackEvent(eventName, properties);
}

}  // namespace glyph
