/*
 * Records activations, app events and delivered links as JSON lines, and plays the service's
 * answers back through callbacks. Answers to init and the two link requests go through the delayed
 * post, while deliverDeepLink and setGameShown call the kept listeners directly. A later init or
 * getAppLink replaces the listener kept by the one before.
 */
#include "platform/sim/recording_social.h"

#include <nlohmann/json.hpp>

#include "platform/sim/event_json.h"

namespace eng {

RecordingSocial::RecordingSocial(Options options, DelayedPost post)
    : options_(std::move(options)), post_(std::move(post)), out_(options_.file) {}

void RecordingSocial::init(std::function<void()> onInitialized, std::function<void(bool gameShown)> onHide) {
  onHide_ = std::move(onHide);
  // The action uses this object, so the object must still exist when the delay ends.
  post_(
      [this, done = std::move(onInitialized)] {
        // Set before done runs, so a callback that asks isInitialized() sees the outcome.
        initialized_ = options_.initSucceeds;
        if (done) done();
      },
      options_.initDelaySeconds);
}

void RecordingSocial::activateApp() { out_.append(toLine(nlohmann::ordered_json{{"kind", "activate"}})); }

void RecordingSocial::logAppEvent(std::string_view name, std::optional<double> valueToSum,
                                  std::span<const EventParameter> parameters) {
  nlohmann::ordered_json line = {{"kind", "app_event"}, {"name", name}};
  if (valueToSum) line["value"] = *valueToSum;
  line["params"] = toJson(parameters);
  out_.append(toLine(line));
}

void RecordingSocial::getAppLink(std::function<void(const AppLink&)> done) {
  linkListener_ = std::move(done);
  post_(
      [this] {
        // The link is read when the action runs, so one delivered since the request is already
        // included; with none delivered, both addresses are empty.
        if (linkListener_) linkListener_(AppLink{currentLink_, currentLink_, {}});
      },
      0.0f);
}

void RecordingSocial::fetchDeferredAppLink(std::function<void(const AppLink&)> done) {
  post_(
      [done = std::move(done), link = options_.deferredLink] {
        if (done) done(AppLink{link, link, {}});
      },
      0.0f);
}

void RecordingSocial::deliverDeepLink(std::string url) {
  currentLink_ = std::move(url);
  out_.append(toLine(nlohmann::ordered_json{{"kind", "deep_link"}, {"url", currentLink_}}));
  if (linkListener_) linkListener_(AppLink{currentLink_, currentLink_, {}});
}

void RecordingSocial::setGameShown(bool shown) {
  if (onHide_) onHide_(shown);
}

}  // namespace eng
