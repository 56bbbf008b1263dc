/*
 * Runs a banner that shows itself once loaded and is loaded again at an interval. Init builds the
 * native view and registers a step on the library's ticker; a successful load marks the banner as
 * shown, restarts the interval and queues Show. From then on AutoRefresh requests a new load
 * whenever the interval has passed. The ticker step refers to this object, so it has to be removed
 * before the object goes.
 */
#include "ads/fb_ad_view.h"

#include "ads/fb_ad_broker.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"

namespace glyph {

using eng::adsim::FbAdError;

std::unique_ptr<ADUnitBase> FBAdView::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<FBAdView>();
  unit->Init(info);
  return unit;
}

void FBAdView::Init(const ADUnitInfo& info) {
  InitUint(info);
  InitBanner();
  // A handle of 0 means no step is registered, so a repeated Init does not add a second one.
  if (refreshStep_ == 0) refreshStep_ = ADUtil::calleeMainTicker.Add([this] { AutoRefresh(); });
}

FBAdView::~FBAdView() {
  if (refreshStep_ != 0) ADUtil::calleeMainTicker.Remove(refreshStep_);
}

void FBAdView::InitBanner() {
  eng::adsim::AdContext* sdk = FBAdBroker::Sdk();
  if (!sdk) return;
  // A view whose first load failed before anything was shown is kept.
  if (bannerView && _isNoFillOn1stTime && !_hasShowed) return;
  // The old view is released before its successor is built, so the two never exist side by side.
  bannerView.reset();
  bannerView = std::make_unique<eng::adsim::FbAdView>(*sdk, _key(), eng::adsim::FbAdSize::BannerHeight50);
  if (eng::SceneObject* root = ADUtil::rootObj()) bannerView->registerOn(*root);
  eng::adsim::FbAdView& view = *bannerView;
  view.onLoaded = main_.wrap<>([this] {
    OnLoaded();
    _hasShowed = true;
    _lastAutoRefreshSec = static_cast<float>(ADUtil::realtimeSinceStartup());
    // After the library has taken the load in: a unit on screen takes no load.
    main_.run([this] { Show(); });
  });
  view.onError = main_.wrap<const FbAdError&>([this](const FbAdError& e) {
    // Only failures before the first successful load set this; InitBanner then keeps the view
    // instead of rebuilding it.
    if (!_hasShowed) _isNoFillOn1stTime = true;
    OnError(e.message);
  });
  view.onClick = main_.wrap<>([this] { OnClick(); });
  view.onImpression = main_.wrap<>([this] { OnImpression(); });
}

void FBAdView::LoadAd() {
  // Without a view the library is not told of a load, as no answer could ever end it.
  if (!bannerView) return;
  ADUnitBase::LoadAd();
  bannerView->load();
}

void FBAdView::Show() {
  ADUnitBase::Show();
  if (bannerView) bannerView->show(0, ADUtil::BannerBottomPosInDp());
}

void FBAdView::ShowBanner() {
  // HideBanner drops the view, so showing again has to build one first.
  if (!bannerView) InitBanner();
  LoadAd();
  Show();
  DebugUtils::DebugLog("ShowBanner:" + _code());
}

void FBAdView::HideBanner() {
  if (bannerView) {
    RebuildRawUnit();
    bannerView.reset();
  }
  ADUnitBase::HideBanner();
}

void FBAdView::RebuildRawUnit() { InitBanner(); }

void FBAdView::DisposeRawUnit() { bannerView.reset(); }

void FBAdView::Dispose() {
  bannerView.reset();
  if (refreshStep_ != 0) ADUtil::calleeMainTicker.Remove(refreshStep_);
  // Back to 0, so the destructor does not remove the same step again.
  refreshStep_ = 0;
  ADUnitBase::Dispose();
}

void FBAdView::AutoRefresh() {
  if (!_hasShowed) return;
  const float now = static_cast<float>(ADUtil::realtimeSinceStartup());
  // With an interval of 40 and the last load at 100, a tick at 139 returns here and one at 140
  // goes on.
  if (now - _lastAutoRefreshSec < FBAdBroker::autoRefreshBannerItv) return;
  // Moved forward before the request, so the following ticks do not ask again while the load is
  // under way, and a failed one waits a full interval.
  _lastAutoRefreshSec = now;
  Request(false, -1);
}

}  // namespace glyph
