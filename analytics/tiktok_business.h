// The bridge to the TikTok Business SDK: starts it with its configuration and
// forwards gameplay events to it with their parameters as JSON text. On the
// desktop the SDK is the recording stand-in and its "user-interface thread"
// is whatever runOnUiThread hands work to.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "analytics/tiktok_business_base.h"
#include "analytics/tiktok_business_configuration.h"

namespace eng {
class Log;
class MarketingService;
}  // namespace eng

namespace glyph {

class TiktokBusiness : public TiktokBusinessBase {
 public:
  using UiThread = std::function<void(std::function<void()>)>;

  // sdk and log must outlive the bridge and any work it handed to the
  // user-interface thread.
  TiktokBusiness(eng::MarketingService& sdk, eng::Log& log, UiThread runOnUiThread);

  // The shared configuration, made on first use; safe from any thread.
  TiktokBussinessConfiguration& Configuration();

  // Initialises the SDK on the user-interface thread with the configuration
  // as it is then, and answers callback there.
  void InitializeSDK(InitCallback callback);
  // param is a JSON object as text; dropped with an error line before
  // initialisation.
  void LogEvent(std::string_view eventName, std::string_view param);

 private:
  eng::MarketingService& sdk_;
  eng::Log& log_;
  UiThread runOnUiThread_;
  std::once_flag configurationMade_;
  std::unique_ptr<TiktokBussinessConfiguration> configuration_;
  // The SDK as the bridge talks to it, set by the initialisation; events
  // before it have nowhere to go.
  std::atomic<eng::MarketingService*> jc_ = nullptr;
};

}  // namespace glyph
