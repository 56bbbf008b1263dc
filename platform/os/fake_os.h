// An OsServices for tests: every fact is a public field, opened links are
// recorded, and advertising-identifier requests wait until the test answers
// them, as a phone answers later.
#pragma once

#include <utility>
#include <vector>

#include "platform/os/os_services.h"

namespace eng {

// Facts are plain values that a test sets before the code under test asks for them, and each
// getter returns its field as it stands. No field is derived from another: changing locale leaves
// languageNameText alone, so a test that needs both to agree sets both.
class FakeOs final : public OsServices {
 public:
  // Set to nullopt to act as a system whose locale cannot be read.
  std::optional<Locale> locale = Locale{"en", "US"};
  std::string languageNameText = "English";
  std::string model = "Test Phone 1";
  std::string osText = "Android OS 13 / API-33";
  std::string deviceId = "0123456789abcdef";
  std::string version = "1.0.0";
  std::string package = "com.glyph.puzzle";
  std::string product = "Glyph";
  Reachability reachability = Reachability::ViaLocalArea;
  OsPlatform platformKind = OsPlatform::Android;
  // When false, a request is refused at once and its callback is dropped without being called.
  bool acceptsAdvertisingRequests = true;
  // Only the answer of openUrl changes with this; the link is recorded either way.
  bool openSucceeds = true;

  std::vector<std::string> openedUrls;
  std::vector<AdvertisingIdCallback> pendingAdvertisingRequests;

  bool openUrl(std::string_view url) override {
    openedUrls.emplace_back(url);
    return openSucceeds;
  }
  std::optional<Locale> defaultLocale() const override { return locale; }
  std::string systemLanguageName() const override { return languageNameText; }
  std::string deviceModel() const override { return model; }
  std::string operatingSystem() const override { return osText; }
  std::string deviceUniqueIdentifier() const override { return deviceId; }
  std::string appVersion() const override { return version; }
  std::string packageIdentifier() const override { return package; }
  std::string productName() const override { return product; }
  Reachability internetReachability() const override { return reachability; }
  OsPlatform platform() const override { return platformKind; }
  bool requestAdvertisingIdentifier(AdvertisingIdCallback done) override {
    if (!acceptsAdvertisingRequests) return false;
    pendingAdvertisingRequests.push_back(std::move(done));
    return true;
  }

  // Answers every waiting request, oldest first.
  void answerAdvertisingRequests(const AdvertisingIdAnswer& answer) {
    // The list is emptied before the first callback runs. A callback that asks again therefore
    // joins a fresh list and waits for the next answer, and its push_back cannot disturb the loop
    // below.
    std::vector<AdvertisingIdCallback> waiting = std::exchange(pendingAdvertisingRequests, {});
    for (AdvertisingIdCallback& done : waiting) done(answer);
  }
};

}  // namespace eng
