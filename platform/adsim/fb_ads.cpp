/*
 * Wraps one SandboxAd per ad object and translates its events into the callbacks the app has set.
 * When an event arrives, the wrapper looks up the matching callback at that moment and sends it
 * through SandboxAd::deliver, so it runs as a scheduled step on the network's thread if there is
 * one. Callbacks should therefore be set before load or show, since an event that finds an empty
 * one is dropped.
 */
#include "platform/adsim/fb_ads.h"

#include "platform/adsim/sandbox_ad.h"

namespace eng::adsim {

namespace {

constexpr const char* kNetwork = "fb";

// Callback and arguments are copied into the queued step, so reassigning the member afterwards
// does not change what runs.
template <class Callback, class... Args>
void call(SandboxAd& ad, const Callback& callback, Args... args) {
  if (callback) ad.deliver(0, [callback, args...] { callback(args...); });
}

FbAdError errorOf(int code) { return {code, FbAdError::messageOf(code)}; }

}  // namespace

std::string FbAdError::messageOf(int code) {
  switch (code) {
    case 1000:
      return "Network Error";
    case 1001:
      return "No Fill";
    case 1002:
      return "Ad was re-loaded too frequently";
    case 2000:
      return "Server Error";
    case 2001:
      return "Internal Error";
    case 6001:
      return "Ad failed while showing";
    default:
      return "Error " + std::to_string(code);
  }
}

FbFullScreenAd::FbFullScreenAd(AdContext& context, std::string placementId, bool rewarded)
    : ad_(std::make_unique<SandboxAd>(context, kNetwork, rewarded ? AdKind::Rewarded : AdKind::Interstitial,
                                      FbAdError::kNoFill)),
      placementId_(std::move(placementId)) {
  // The handlers capture this, which holds because the class cannot be copied or moved and owns
  // the SandboxAd that calls them.
  SandboxAd::Events& e = ad_->events;
  e.loaded = [this] { call(*ad_, onLoaded); };
  e.failedToLoad = [this](int code) { call(*ad_, onError, errorOf(code)); };
  e.shown = [this] { call(*ad_, onImpression); };
  e.clicked = [this] { call(*ad_, onClick); };
  e.closed = [this](bool) {
    call(*ad_, onClosed);
    call(*ad_, onActivityDestroyed);
  };
  e.failedToShow = [this] { call(*ad_, onError, errorOf(FbAdError::kShowFailed)); };
}

FbFullScreenAd::~FbFullScreenAd() = default;

void FbFullScreenAd::load() { ad_->load(); }
bool FbFullScreenAd::isValid() const { return ad_->loaded(); }
bool FbFullScreenAd::show() { return ad_->show(); }

FbInterstitialAd::FbInterstitialAd(AdContext& context, std::string placementId)
    : FbFullScreenAd(context, std::move(placementId), false) {}

FbRewardedVideoAd::FbRewardedVideoAd(AdContext& context, std::string placementId)
    : FbFullScreenAd(context, std::move(placementId), true) {
  ad_->events.rewarded = [this] { call(*ad_, onComplete); };
}

FbAdView::FbAdView(AdContext& context, std::string placementId, FbAdSize size)
    : placementId_(std::move(placementId)),
      size_(size),
      ad_(std::make_unique<SandboxAd>(context, kNetwork, AdKind::Banner, FbAdError::kNoFill)) {
  SandboxAd::Events& e = ad_->events;
  e.loaded = [this] { call(*ad_, onLoaded); };
  e.failedToLoad = [this](int code) { call(*ad_, onError, errorOf(code)); };
  e.shown = [this] { call(*ad_, onImpression); };
  e.clicked = [this] { call(*ad_, onClick); };
}

FbAdView::~FbAdView() = default;

void FbAdView::load() { ad_->load(); }
bool FbAdView::isLoaded() const { return ad_->loaded(); }

bool FbAdView::show(float, float y) {
  // A shown banner stays loaded, so show may be called again to move it. The old view goes first,
  // or its handle would be overwritten by the new one and could no longer be hidden.
  ad_->hide();
  return ad_->show(y);
}

}  // namespace eng::adsim
