/*
 * Loads and shows a rewarded video and passes its reports on as ADUnitBase events. InitVideo fills
 * in the request during Init, so Init has to run before LoadAd; GenUint sees to that. An arriving
 * ad is stored and given its listener before OnLoaded announces it, then Show plays it and Dispose
 * lets it go. Callbacks cross to the main thread through main_ and are dropped once the unit is
 * gone.
 */
#include "ads/tt_ad_reward_video_ad.h"

#include "ads/tt_ad_broker.h"

namespace glyph {

using eng::adsim::TtVideoAd;

std::unique_ptr<ADUnitBase> TTAdRewardVideoAd::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<TTAdRewardVideoAd>();
  unit->Init(info);
  return unit;
}

void TTAdRewardVideoAd::Init(const ADUnitInfo& info) {
  InitUint(info);
  InitVideo();
}

void TTAdRewardVideoAd::InitVideo() {
  adSlot = {};
  adSlot.codeId = _key();
  adSlot.supportDeepLink = true;
  adSlot.imageWidth = 1080;
  adSlot.imageHeight = 1920;
  adSlot.rewardName = "reward";
  adSlot.rewardAmount = 1;
  adSlot.userId = "1";
  adSlot.mediaExtra = "media_extra";
  adSlot.orientation = eng::adsim::TtOrientation::Vertical;
}

void TTAdRewardVideoAd::LoadAd() {
  eng::adsim::TtAdLoader* loader = TTAdBroker::AdBridge();
  if (!loader) return;
  ADUnitBase::LoadAd();
  eng::adsim::TtAdLoader::LoadListener listener;
  listener.onError = main_.wrap<int, const std::string&>(
      [this](int code, const std::string& message) { OnError(std::to_string(code) + ":" + message); });
  listener.onLoaded = main_.wrap<std::shared_ptr<TtVideoAd>>([this](std::shared_ptr<TtVideoAd> ad) {
    rewardVideo = std::move(ad);
    TtVideoAd::Listener l;
    l.onShown = main_.wrap<>([this] { OnImpression(); });
    l.onBarClick = main_.wrap<>([this] { OnClick(); });
    l.onClose = main_.wrap<>([this] { OnClose(); });
    // The reward follows the video's completion; the close is reported separately and earns
    // nothing by itself.
    l.onVideoComplete = main_.wrap<>([this] { OnVideoReward(); });
    l.onVideoError = main_.wrap<>([this] { OnError("show-VideoError"); });
    rewardVideo->setInteractionListener(std::move(l));
    OnLoaded();
  });
  loader->loadRewardVideo(adSlot, std::move(listener));
}

void TTAdRewardVideoAd::Show() {
  ADUnitBase::Show();
  // With no ad there is no listener to report anything, so the error is raised here.
  if (!rewardVideo) {
    OnError("show failed");
    return;
  }
  rewardVideo->show();
}

void TTAdRewardVideoAd::Dispose() {
  ADUnitBase::Dispose();
  // The pointer is shared, so resetting it only gives up this unit's hold; dispose has to be
  // called while it is still set.
  if (rewardVideo) rewardVideo->dispose();
  rewardVideo.reset();
}

}  // namespace glyph
