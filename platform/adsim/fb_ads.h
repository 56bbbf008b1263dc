// The stand-in for the Audience Network SDK: an interstitial, a rewarded
// video and a banner view per placement id, each created, registered on a
// scene object, loaded and shown, answering through its callbacks: loaded,
// error (the network's code and text; for a rewarded video also while it is
// on screen), impression, click, complete (rewarded), closed and activity
// destroyed. It calls back on a thread of its own when the sandbox ("fb")
// says so, as the phone SDK does. Call it from the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/adsim/ad_context.h"

namespace eng {
class SceneObject;
}

namespace eng::adsim {

class SandboxAd;

struct FbAdError {
  int code = 0;
  std::string message;
  // The network's texts: 1000 network error, 1001 no fill, 1002 loaded too
  // often, 2000 server error, 2001 internal error, 6001 failed while showing.
  static std::string messageOf(int code);
  static constexpr int kNoFill = 1001;
  static constexpr int kShowFailed = 6001;
};

enum class FbAdSize { BannerHeight50, BannerHeight90 };

// What the interstitial and the rewarded video share.
class FbFullScreenAd {
 public:
  virtual ~FbFullScreenAd();
  FbFullScreenAd(const FbFullScreenAd&) = delete;
  FbFullScreenAd& operator=(const FbFullScreenAd&) = delete;

  std::function<void()> onLoaded;
  std::function<void(const FbAdError&)> onError;
  std::function<void()> onImpression;
  std::function<void()> onClick;
  std::function<void()> onClosed;
  std::function<void()> onActivityDestroyed;

  const std::string& placementId() const { return placementId_; }
  // The object the ad's activity belongs to; kept only.
  void registerOn(SceneObject& root) { root_ = &root; }
  void load();
  bool isValid() const;
  bool show();

 protected:
  FbFullScreenAd(AdContext& context, std::string placementId, bool rewarded);
  std::unique_ptr<SandboxAd> ad_;

 private:
  std::string placementId_;
  SceneObject* root_ = nullptr;
};

class FbInterstitialAd final : public FbFullScreenAd {
 public:
  FbInterstitialAd(AdContext& context, std::string placementId);
};

class FbRewardedVideoAd final : public FbFullScreenAd {
 public:
  FbRewardedVideoAd(AdContext& context, std::string placementId);
  std::function<void()> onComplete;  // watched to the reward
};

class FbAdView {
 public:
  FbAdView(AdContext& context, std::string placementId, FbAdSize size);
  ~FbAdView();
  FbAdView(const FbAdView&) = delete;
  FbAdView& operator=(const FbAdView&) = delete;

  std::function<void()> onLoaded;
  std::function<void(const FbAdError&)> onError;
  std::function<void()> onClick;
  std::function<void()> onImpression;

  const std::string& placementId() const { return placementId_; }
  FbAdSize size() const { return size_; }
  void registerOn(SceneObject& root) { root_ = &root; }
  void load();
  bool isLoaded() const;
  // At x 0 and y density-independent pixels from the top of the screen.
  bool show(float x, float y);

 private:
  std::string placementId_;
  FbAdSize size_;
  SceneObject* root_ = nullptr;
  std::unique_ptr<SandboxAd> ad_;
};

}  // namespace eng::adsim
