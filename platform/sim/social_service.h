// The social SDK the event log starts: initialisation, app activation, app
// events and app links (deep links). RecordingSocial stands in for it here.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/sim/event_parameter.h"

namespace eng {

// The answer to an app-link request; targetUrl is empty when the app was
// not opened through a link.
struct AppLink {
  std::string url;
  std::string targetUrl;
  std::string error;
};

class SocialService {
 public:
  virtual ~SocialService() = default;

  virtual bool isInitialized() const = 0;
  // onInitialized is called once, later, on the main thread, whether or not
  // initialisation worked (ask isInitialized()). onHide is called whenever
  // the service covers the game (false) or shows it again (true).
  virtual void init(std::function<void()> onInitialized, std::function<void(bool gameShown)> onHide) = 0;
  virtual void activateApp() = 0;
  virtual void logAppEvent(std::string_view name, std::optional<double> valueToSum,
                           std::span<const EventParameter> parameters) = 0;
  // done is called on the main thread with the link that opened the app,
  // and again each time the app is opened through a link afterwards.
  virtual void getAppLink(std::function<void(const AppLink&)> done) = 0;
  // done is called once on the main thread with the deferred link of the
  // install, or an empty one.
  virtual void fetchDeferredAppLink(std::function<void(const AppLink&)> done) = 0;

 protected:
  SocialService() = default;
  SocialService(const SocialService&) = default;
  SocialService& operator=(const SocialService&) = default;
};

}  // namespace eng
