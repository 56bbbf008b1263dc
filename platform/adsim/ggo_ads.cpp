/*
 * Gives rewarded ads, interstitials and banners their own callbacks on top of SandboxAd, which
 * does the loading and showing. GgoAds starts the network and constructs the ad objects. Their
 * constructors subscribe to the SandboxAd's events, and the handlers pass the app's callbacks to
 * SandboxAd::deliver, with errors, rewards and payments turned into this network's structs. A
 * banner also keeps a wish to be visible and a position, which it applies once an ad is loaded.
 */
#include "platform/adsim/ggo_ads.h"

#include "platform/adsim/ad_sandbox.h"
#include "platform/adsim/ad_scheduler.h"
#include "platform/adsim/sandbox_ad.h"

namespace eng::adsim {

namespace {

// Hands a callback that may be empty, with its argument, to the right thread.
template <class Callback, class... Args>
void call(SandboxAd& ad, const Callback& callback, Args... args) {
  if (callback) ad.deliver(0, [callback, args...] { callback(args...); });
}

GgoAdError errorOf(int code) { return {code, GgoAdError::messageOf(code)}; }

}  // namespace

std::string GgoAdError::messageOf(int code) {
  switch (code) {
    case 0:
      return "Internal error.";
    case 1:
      return "Invalid request: the ad unit id is not valid.";
    case 2:
      return "Network error: the request could not be sent.";
    case 3:
      return "No fill: no ad to show for this request.";
    default:
      return "Error " + std::to_string(code) + ".";
  }
}

GgoFullScreenAd::GgoFullScreenAd(AdContext& context, std::string unitId, bool rewarded)
    : unitId_(std::move(unitId)),
      ad_(std::make_unique<SandboxAd>(context, GgoAds::kNetwork, rewarded ? AdKind::Rewarded : AdKind::Interstitial,
                                      GgoAdError::kNoFill)) {
  SandboxAd::Events& e = ad_->events;
  e.loaded = [this] { call(*ad_, onLoaded); };
  e.failedToLoad = [this](int code) { call(*ad_, onFailedToLoad, errorOf(code)); };
  e.shown = [this] { call(*ad_, onOpening); };
  e.clicked = [this] { call(*ad_, onClicked); };
  // The reward is fixed at type "reward" and amount 1, whatever the unit id.
  e.rewarded = [this] { call(*ad_, onEarnedReward, GgoReward{"reward", 1}); };
  e.closed = [this](bool) { call(*ad_, onClosed); };
  // This network has no show failure of its own: the ad just closes.
  e.failedToShow = [this] { call(*ad_, onClosed); };
  e.paid = [this](std::int64_t micros, const std::string& currency) {
    call(*ad_, onPaid, GgoAdValue{micros, currency});
  };
}

GgoFullScreenAd::~GgoFullScreenAd() = default;

void GgoFullScreenAd::load(const GgoAdRequest&) { ad_->load(); }
bool GgoFullScreenAd::isLoaded() const { return ad_->loaded(); }
void GgoFullScreenAd::show() { ad_->show(); }

GgoBanner::GgoBanner(AdContext& context, std::string unitId, float topDp)
    : unitId_(std::move(unitId)),
      topDp_(topDp),
      ad_(std::make_unique<SandboxAd>(context, GgoAds::kNetwork, AdKind::Banner, GgoAdError::kNoFill)) {
  SandboxAd::Events& e = ad_->events;
  e.loaded = [this] {
    // A banner shows itself once loaded, unless hidden.
    if (visible_) ad_->show(topDp_);
    call(*ad_, onLoaded);
  };
  e.failedToLoad = [this](int code) { call(*ad_, onFailedToLoad, errorOf(code)); };
  // A tap is reported as a page opening at once and closing one second later. onClosed is copied
  // at the tap, so a callback set during that second is not used.
  e.clicked = [this] {
    call(*ad_, onOpening);
    if (onClosed) ad_->deliver(1.0, [closed = onClosed] { closed(); });
  };
  e.paid = [this](std::int64_t micros, const std::string& currency) {
    call(*ad_, onPaid, GgoAdValue{micros, currency});
  };
  // visible_ is what the app wants, not what is on screen. It is true from the start, so the first
  // fill shows the banner without a call to show, while a hide before the fill keeps it off.
  visible_ = true;
}

GgoBanner::~GgoBanner() = default;

void GgoBanner::load(const GgoAdRequest&) { ad_->load(); }

void GgoBanner::setPosition(float topDp) {
  topDp_ = topDp;
  // An unloaded or hidden banner only stores the position; the loaded handler or show uses it
  // later.
  if (visible_ && ad_->loaded()) {
    ad_->hide();
    ad_->show(topDp_);
  }
}

void GgoBanner::show() {
  visible_ = true;
  ad_->hide();
  if (ad_->loaded()) ad_->show(topDp_);
}

void GgoBanner::hide() {
  visible_ = false;
  ad_->hide();
}

void GgoAds::initialize(std::function<void(const GgoInitStatus&)> done) {
  // A second call returns here and its done is never called. starting_ covers the wait before
  // initialized_ turns true, so two quick calls schedule one start.
  if (initialized_ || starting_) return;
  starting_ = true;
  const double seconds = context_.sandbox.network(kNetwork).initSeconds;
  context_.scheduler.after(seconds, [this, done = std::move(done)] {
    initialized_ = true;
    if (done) deliverFor(context_, kNetwork, 0, [done] { done({true, "ready"}); });
  });
}

std::unique_ptr<GgoFullScreenAd> GgoAds::createRewarded(std::string unitId) {
  // The constructor is private with GgoAds as a friend, so std::make_unique could not reach it.
  return std::unique_ptr<GgoFullScreenAd>(new GgoFullScreenAd(context_, std::move(unitId), true));
}

std::unique_ptr<GgoFullScreenAd> GgoAds::createInterstitial(std::string unitId) {
  return std::unique_ptr<GgoFullScreenAd>(new GgoFullScreenAd(context_, std::move(unitId), false));
}

std::unique_ptr<GgoBanner> GgoAds::createBanner(std::string unitId) {
  return std::unique_ptr<GgoBanner>(
      new GgoBanner(context_, std::move(unitId), context_.bannerTopDp ? context_.bannerTopDp() : 0.0f));
}

}  // namespace eng::adsim
