/*
 * Runs a banner object of the Google SDK behind the mediation library's unit interface. Init
 * creates the banner and ties its events to the unit; Show tells the base class and then loads,
 * places and shows the banner. Hiding destroys the object and creates a fresh one, which stays
 * unloaded until the next LoadAd.
 */
#include "ads/ggo_banner_view.h"

#include "ads/ggo_ad_broker.h"
#include "ads/mediation/ad_util.h"

namespace glyph {

using eng::adsim::GgoAdError;
using eng::adsim::GgoAdValue;

std::unique_ptr<ADUnitBase> GgoBannerView::GenUint(const ADUnitInfo& info) {
  auto unit = std::make_unique<GgoBannerView>();
  unit->Init(info);
  return unit;
}

void GgoBannerView::Init(const ADUnitInfo& info) {
  InitUint(info);
  InitBanner();
}

void GgoBannerView::InitBanner() {
  eng::adsim::GgoAds* sdk = GgoAdBroker::Sdk();
  if (!sdk) return;
  bannerView.reset();  // the old one goes first
  bannerView = sdk->createBanner(_key());
  bannerView->setPosition(ADUtil::BannerBottomPosInDp());
  eng::adsim::GgoBanner& b = *bannerView;
  // The event calls ADUnitBase::Show by its qualified name. The override would go through
  // ShowBanner into LoadAd, so each finished load would start another.
  b.onLoaded = main_.wrap<>([this] {
    if (bannerView) bannerView->setPosition(ADUtil::BannerBottomPosInDp());
    OnLoaded();
    // After the library has taken the load in: a unit on screen takes no load.
    main_.run([this] { ADUnitBase::Show(); });
  });
  b.onFailedToLoad = main_.wrap<const GgoAdError&>([this](const GgoAdError& e) { OnError(e.message); });
  b.onOpening = main_.wrap<>([this] { OnClick(); });
  b.onClosed = main_.wrap<>([this] { OnClose(); });
  b.onPaid = main_.wrap<const GgoAdValue&>([](const GgoAdValue& v) { GgoAdBroker::ReportPaid(v, "banner"); });
}

void GgoBannerView::LoadAd() {
  if (!bannerView) return;
  // The base class goes first, so an answer that arrives during load() finds its part already
  // done.
  ADUnitBase::LoadAd();
  bannerView->load(GgoAdBroker::CreateAdRequest());
}

void GgoBannerView::Show() {
  ADUnitBase::Show();
  ShowBanner();
}

void GgoBannerView::ShowBanner() {
  // InitBanner creates nothing without an SDK, so creation is tried again here and the result is
  // checked once more.
  if (!bannerView) InitBanner();
  if (!bannerView) return;
  LoadAd();
  bannerView->setPosition(ADUtil::BannerBottomPosInDp());
  bannerView->show();
}

void GgoBannerView::HideBanner() {
  if (bannerView) bannerView->hide();
  bannerView.reset();
  ADUnitBase::HideBanner();
  RebuildRawUnit();
}

void GgoBannerView::RebuildRawUnit() { InitBanner(); }

void GgoBannerView::DisposeRawUnit() { bannerView.reset(); }

void GgoBannerView::Dispose() {
  bannerView.reset();
  ADUnitBase::Dispose();
}

}  // namespace glyph
