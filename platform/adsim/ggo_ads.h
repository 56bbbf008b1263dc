// The stand-in for the Google mobile ads SDK: started once with a completion
// callback, then one object per ad unit id (a rewarded ad, an interstitial,
// a banner) that is loaded with a request and shown, answering through its
// callbacks: loaded, failed to load (the network's error code and text),
// opening, earned reward, closed, and a paid event in micros of a currency.
// It calls back on the main thread. Its behaviour comes from the sandbox
// ("ggo"). Call it from the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsim/ad_context.h"

namespace eng::adsim {

class SandboxAd;

struct GgoAdError {
  int code = 0;
  std::string message;
  // The network's texts: 0 internal error, 1 invalid request, 2 network error, 3 no fill.
  static std::string messageOf(int code);
  static constexpr int kNoFill = 3;
};
struct GgoAdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};
struct GgoReward {
  std::string type;
  double amount = 0;
};
struct GgoInitStatus {
  bool ready = false;
  std::string description;
};
// What a load asks for; the stand-in only keeps it.
struct GgoAdRequest {
  std::vector<std::string> keywords;
};

// A rewarded ad or an interstitial.
class GgoFullScreenAd {
 public:
  ~GgoFullScreenAd();
  GgoFullScreenAd(const GgoFullScreenAd&) = delete;
  GgoFullScreenAd& operator=(const GgoFullScreenAd&) = delete;

  std::function<void()> onLoaded;
  std::function<void(const GgoAdError&)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void(const GgoReward&)> onEarnedReward;  // rewarded ads only
  std::function<void()> onClosed;
  std::function<void()> onClicked;
  std::function<void(const GgoAdValue&)> onPaid;

  const std::string& unitId() const { return unitId_; }
  void load(const GgoAdRequest& request);
  bool isLoaded() const;
  void show();

 private:
  friend class GgoAds;
  GgoFullScreenAd(AdContext& context, std::string unitId, bool rewarded);

  std::string unitId_;
  std::unique_ptr<SandboxAd> ad_;
};

class GgoBanner {
 public:
  ~GgoBanner();
  GgoBanner(const GgoBanner&) = delete;
  GgoBanner& operator=(const GgoBanner&) = delete;

  std::function<void()> onLoaded;
  std::function<void(const GgoAdError&)> onFailedToLoad;
  std::function<void()> onOpening;  // the viewer tapped it; its page opens
  std::function<void()> onClosed;   // the viewer came back from that page
  std::function<void(const GgoAdValue&)> onPaid;

  const std::string& unitId() const { return unitId_; }
  void load(const GgoAdRequest& request);
  // Where its top goes, in density-independent pixels from the top of the screen.
  void setPosition(float topDp);
  void show();
  void hide();
  bool visible() const { return visible_; }

 private:
  friend class GgoAds;
  GgoBanner(AdContext& context, std::string unitId, float topDp);

  std::string unitId_;
  float topDp_;
  bool visible_ = false;
  std::unique_ptr<SandboxAd> ad_;
};

class GgoAds {
 public:
  static constexpr const char* kNetwork = "ggo";
  explicit GgoAds(AdContext& context) : context_(context) {}

  void setAppPauseOnBackground(bool on) { pauseOnBackground_ = on; }
  bool appPauseOnBackground() const { return pauseOnBackground_; }
  void setTestDeviceIds(std::vector<std::string> ids) { testDevices_ = std::move(ids); }
  const std::vector<std::string>& testDeviceIds() const { return testDevices_; }
  // The app id comes from the app's manifest on a phone; done is called once
  // the network is ready.
  void initialize(std::function<void(const GgoInitStatus&)> done);
  bool initialized() const { return initialized_; }

  std::unique_ptr<GgoFullScreenAd> createRewarded(std::string unitId);
  std::unique_ptr<GgoFullScreenAd> createInterstitial(std::string unitId);
  // A standard banner (320 x 50) at the bottom of the screen.
  std::unique_ptr<GgoBanner> createBanner(std::string unitId);

 private:
  AdContext& context_;
  bool pauseOnBackground_ = false;
  std::vector<std::string> testDevices_;
  bool initialized_ = false;
  bool starting_ = false;
};

}  // namespace eng::adsim
