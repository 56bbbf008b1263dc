// The stand-in for the Pangle SDK: started with a configuration holding the
// application id and a callback of success and message; ads are loaded
// through a loader from a slot (the request description) and handed over as
// objects once loaded, which are shown with an interaction listener: shown,
// bar click, close, video complete, skipped, video error and, for rewarded
// videos, reward verify. Load errors carry the network's code and message;
// 20001 is its no-fill. It calls back on a thread of its own when the
// sandbox ("tt") says so. Call it from the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsim/ad_context.h"

namespace eng::adsim {

class SandboxAd;

struct TtConfig {
  std::string appId;
  bool debug = false;
};

enum class TtOrientation { Vertical, Horizontal };

struct TtAdSlot {
  std::string codeId;
  bool supportDeepLink = false;
  int imageWidth = 0, imageHeight = 0;
  std::string rewardName;
  int rewardAmount = 0;
  std::string userId;
  std::string mediaExtra;
  TtOrientation orientation = TtOrientation::Vertical;
};

struct TtError {
  // The network's texts: 20001 no ad, -2 network error, 40006 invalid code
  // id, 40016 app id and code id do not match, -8 loaded too often.
  static std::string messageOf(int code);
  static constexpr int kNoFill = 20001;
};

// A loaded full-screen video (the interstitial) or rewarded video, shown once.
class TtVideoAd {
 public:
  struct Listener {
    std::function<void()> onShown;
    std::function<void()> onBarClick;
    std::function<void()> onClose;
    std::function<void()> onVideoComplete;
    std::function<void()> onSkipped;
    std::function<void()> onVideoError;
    // Rewarded videos: whether the reward is granted, its amount and name.
    std::function<void(bool verified, int amount, const std::string& name)> onRewardVerify;
  };

  ~TtVideoAd();
  TtVideoAd(const TtVideoAd&) = delete;
  TtVideoAd& operator=(const TtVideoAd&) = delete;

  void setInteractionListener(Listener listener) { listener_ = std::move(listener); }
  bool rewarded() const { return rewarded_; }
  // False once shown, or while another ad is on screen.
  bool show();
  void dispose();

 private:
  friend class TtAdLoader;
  TtVideoAd(std::unique_ptr<SandboxAd> ad, TtAdSlot slot, bool rewarded);

  std::unique_ptr<SandboxAd> ad_;
  TtAdSlot slot_;
  bool rewarded_;
  Listener listener_;
};

class TtAdLoader {
 public:
  struct LoadListener {
    std::function<void(int code, const std::string& message)> onError;
    std::function<void(std::shared_ptr<TtVideoAd> ad)> onLoaded;
    std::function<void()> onCached;
  };

  explicit TtAdLoader(AdContext& context);
  ~TtAdLoader();
  TtAdLoader(const TtAdLoader&) = delete;
  TtAdLoader& operator=(const TtAdLoader&) = delete;
  void loadFullScreenVideo(const TtAdSlot& slot, LoadListener listener);
  void loadRewardVideo(const TtAdSlot& slot, LoadListener listener);

 private:
  void load(const TtAdSlot& slot, LoadListener listener, bool rewarded);
  std::unique_ptr<SandboxAd> take(SandboxAd* request);

  AdContext& context_;
  std::vector<std::unique_ptr<SandboxAd>> pending_;
};

class TtAds {
 public:
  static constexpr const char* kNetwork = "tt";
  explicit TtAds(AdContext& context) : context_(context) {}

  // An empty application id fails the start.
  void init(const TtConfig& config, std::function<void(bool success, const std::string& message)> done);
  bool initialized() const { return initialized_; }
  std::unique_ptr<TtAdLoader> createLoader() { return std::make_unique<TtAdLoader>(context_); }

 private:
  AdContext& context_;
  bool initialized_ = false;
};

}  // namespace eng::adsim
