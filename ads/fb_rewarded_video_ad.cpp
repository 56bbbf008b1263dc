/*
 * Wraps the network's rewarded video and tells the library's video-state callback whether one is
 * available. InitVideo builds a fresh native object and sets its callbacks, and LoadAd does this
 * before each load. A load reports the video available; an impression or an error reports it gone.
 * Errors are split by whether the unit is showing, because a failed show has to be closed while a
 * failed load has not.
 */
#include "ads/fb_rewarded_video_ad.h"

#include "ads/fb_ad_broker.h"

namespace glyph {

using eng::adsim::FbAdError;

std::unique_ptr<ADUnitBase> FBRewardedVideoAd::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<FBRewardedVideoAd>();
  unit->Init(info);
  return unit;
}

void FBRewardedVideoAd::Init(const ADUnitInfo& info) {
  InitUint(info);
  InitVideo();
  // A copy taken at Init, which Dispose clears for this unit alone.
  calleeVideoStateChange = ADUtil::calleeVideoStateChange;
}

void FBRewardedVideoAd::InitVideo() {
  eng::adsim::AdContext* sdk = FBAdBroker::Sdk();
  if (!sdk) return;
  _rewardedVideo = std::make_unique<eng::adsim::FbRewardedVideoAd>(*sdk, _key());
  if (eng::SceneObject* root = ADUtil::rootObj()) _rewardedVideo->registerOn(*root);
  eng::adsim::FbRewardedVideoAd& ad = *_rewardedVideo;
  ad.onLoaded = main_.wrap<>([this] {
    OnLoaded();
    reportState(true);
  });
  // The reward depends on the video's completion, not on its closing: a video closed early gets
  // OnClose only.
  ad.onComplete = main_.wrap<>([this] { OnVideoReward(); });
  ad.onImpression = main_.wrap<>([this] {
    OnImpression();
    // Once on screen the video is used up, so it is reported unavailable before it closes.
    reportState(false);
  });
  ad.onClosed = main_.wrap<>([this] { OnClose(); });
  ad.onActivityDestroyed = main_.wrap<>([this] { OnClose(); });
  ad.onClick = main_.wrap<>([this] { OnClick(); });
  ad.onError = main_.wrap<const FbAdError&>([this](const FbAdError& e) { HandleError(e); });
}

void FBRewardedVideoAd::HandleError(const FbAdError& error) {
  if (showing()) {
    ADUtil::Collect({.strEvent = "ad_error",
                     .source = strCh(),
                     .unit = _code(),
                     .reason = error.message,
                     .loadSec = -1.0,
                     .game = -1,
                     .fcnt = 0,
                     .ftotal = 0,
                     .scene = "",
                     .group = ""});
    // The network has taken the video off the screen and sends no close: the
    // show ends here, unrewarded, or the game would wait for the library's
    // show time-out with its reward callback pending.
    OnClose();
    reportState(false);
    return;
  }
  // Not on screen, so this is an ordinary error for the library to handle, with no show to close.
  OnError(error.message);
  reportState(false);
}

void FBRewardedVideoAd::reportState(bool available) {
  // The callback may be unset, as it is after Dispose.
  if (calleeVideoStateChange) calleeVideoStateChange(available);
}

void FBRewardedVideoAd::LoadAd() {
  // Replaces the object used by the previous load, along with its callbacks. If none can be made,
  // the library is not told of a load.
  InitVideo();
  if (!_rewardedVideo) return;
  ADUnitBase::LoadAd();
  _rewardedVideo->load();
}

void FBRewardedVideoAd::Show() {
  ADUnitBase::Show();
  if (_rewardedVideo) _rewardedVideo->show();
}

void FBRewardedVideoAd::Dispose() {
  // Cleared first, so nothing set off by the teardown below still reports a video state.
  calleeVideoStateChange = nullptr;
  _rewardedVideo.reset();
  ADUnitBase::Dispose();
}

}  // namespace glyph
