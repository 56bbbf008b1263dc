/*
 * Runs a rewarded ad object of the Google SDK behind the mediation library's unit interface.
 * Besides passing the SDK's events to the base class, it tells the video-state callback whether a
 * video is ready, after loads, shows, failures and closes. LoadAd works on a new network object,
 * with its events tied anew by InitVideo.
 */
#include "ads/ggo_reward_based_video_ad.h"

#include "ads/ggo_ad_broker.h"

namespace glyph {

using eng::adsim::GgoAdError;
using eng::adsim::GgoAdValue;
using eng::adsim::GgoReward;

std::unique_ptr<ADUnitBase> GgoRewardBasedVideoAd::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<GgoRewardBasedVideoAd>();
  unit->Init(info);
  return unit;
}

void GgoRewardBasedVideoAd::Init(const ADUnitInfo& info) {
  InitUint(info);
  InitVideo();
  // The callback is taken from ADUtil as it stands at this moment. It may be unset, which
  // reportState checks before calling.
  calleeVideoStateChange = ADUtil::calleeVideoStateChange;
}

void GgoRewardBasedVideoAd::InitVideo() {
  eng::adsim::GgoAds* sdk = GgoAdBroker::Sdk();
  if (!sdk) return;
  rewardBasedVideo = sdk->createRewarded(_key());
  eng::adsim::GgoFullScreenAd& ad = *rewardBasedVideo;
  ad.onLoaded = main_.wrap<>([this] { HandleRewardBasedVideoLoaded(); });
  ad.onFailedToLoad =
      main_.wrap<const GgoAdError&>([this](const GgoAdError& e) { HandleRewardBasedVideoFailedToLoad(e); });
  ad.onOpening = main_.wrap<>([this] { HandleRewardBasedVideoOpened(); });
  ad.onEarnedReward = main_.wrap<const GgoReward&>([this](const GgoReward& r) { HandleRewardBasedVideoRewarded(r); });
  ad.onClosed = main_.wrap<>([this] { HandleRewardBasedVideoClosed(); });
  ad.onPaid = main_.wrap<const GgoAdValue&>([this](const GgoAdValue& v) { HandlePaidEvent(v); });
}

void GgoRewardBasedVideoAd::reportState(bool available) {
  if (calleeVideoStateChange) calleeVideoStateChange(available);
}

void GgoRewardBasedVideoAd::LoadAd() {
  // With no SDK at Init there is no object and no load starts. Once there is one, InitVideo either
  // replaces it or, without an SDK, leaves it in place, so the pointer below is not null.
  if (!rewardBasedVideo) return;
  InitVideo();
  ADUnitBase::LoadAd();
  rewardBasedVideo->load(GgoAdBroker::CreateAdRequest());
  reportState(isAvaiable());
}

void GgoRewardBasedVideoAd::Show() {
  ADUnitBase::Show();
  if (rewardBasedVideo) rewardBasedVideo->show();
  reportState(isAvaiable());
}

void GgoRewardBasedVideoAd::Dispose() { ADUnitBase::Dispose(); }

void GgoRewardBasedVideoAd::HandleRewardBasedVideoLoaded() {
  OnLoaded();
  reportState(true);
}

void GgoRewardBasedVideoAd::HandleRewardBasedVideoFailedToLoad(const GgoAdError& error) {
  OnError(error.message);
  reportState(false);
}

void GgoRewardBasedVideoAd::HandleRewardBasedVideoOpened() { OnImpression(); }

// The reward's own contents are not used; the base class learns only that a reward was earned.
void GgoRewardBasedVideoAd::HandleRewardBasedVideoRewarded(const GgoReward&) { OnVideoReward(); }

void GgoRewardBasedVideoAd::HandleRewardBasedVideoClosed() {
  OnClose();
  reportState(false);
}

void GgoRewardBasedVideoAd::HandlePaidEvent(const GgoAdValue& value) { GgoAdBroker::ReportPaid(value, "reward"); }

}  // namespace glyph
