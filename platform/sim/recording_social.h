// The social SDK stand-in. Initialisation completes a moment after init()
// (successfully unless configured otherwise); activations and app events are
// appended as JSON lines like RecordingAnalytics does:
//
//   {"kind":"activate"}
//   {"kind":"app_event","name":"start","params":[]}          (+ "value" if any)
//
// Deep links reach it through deliverDeepLink, which the program calls for
// its --deep-link option; getAppLink callers then receive the link.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/json_line_file.h"
#include "platform/sim/social_service.h"

namespace eng {

class RecordingSocial final : public SocialService {
 public:
  struct Options {
    std::filesystem::path file;  // empty: keep the lines in memory only
    bool initSucceeds = true;
    float initDelaySeconds = 0.2f;
    std::string deferredLink;  // what fetchDeferredAppLink answers
  };

  RecordingSocial(Options options, DelayedPost post);

  bool isInitialized() const override { return initialized_; }
  void init(std::function<void()> onInitialized, std::function<void(bool gameShown)> onHide) override;
  void activateApp() override;
  void logAppEvent(std::string_view name, std::optional<double> valueToSum,
                   std::span<const EventParameter> parameters) override;
  void getAppLink(std::function<void(const AppLink&)> done) override;
  void fetchDeferredAppLink(std::function<void(const AppLink&)> done) override;

  // Main thread. The app was opened through url: kept as the current link
  // and handed to the latest getAppLink caller, if any.
  void deliverDeepLink(std::string url);
  // Main thread. Simulates the service covering the game (false) or
  // handing the screen back (true).
  void setGameShown(bool shown);

  std::vector<std::string> lines() const { return out_.lines(); }

 private:
  Options options_;
  DelayedPost post_;
  JsonLineFile out_;
  bool initialized_ = false;
  std::function<void(bool)> onHide_;
  std::function<void(const AppLink&)> linkListener_;
  std::string currentLink_;
};

}  // namespace eng
