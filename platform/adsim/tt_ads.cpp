/*
 * Hands out video ads through a loader and reports their life to a listener. TtAdLoader keeps a
 * request in pending_ until its SandboxAd answers; on a fill it moves that SandboxAd into a new
 * TtVideoAd, which belongs to whoever holds the shared pointer. Destroying the loader drops the
 * requests still pending, and their listeners hear nothing. The interaction listener has to be set
 * before show, because its callbacks are looked up when an event happens.
 */
#include "platform/adsim/tt_ads.h"

#include "platform/adsim/ad_sandbox.h"
#include "platform/adsim/ad_scheduler.h"
#include "platform/adsim/sandbox_ad.h"

namespace eng::adsim {

namespace {

template <class Callback, class... Args>
void call(SandboxAd& ad, const Callback& callback, Args... args) {
  if (callback) ad.deliver(0, [callback, args...] { callback(args...); });
}

}  // namespace

std::string TtError::messageOf(int code) {
  switch (code) {
    case 20001:
      return "no ad";
    case -2:
      return "network error";
    case 40006:
      return "code id is invalid";
    case 40016:
      return "app id and code id do not match";
    case -8:
      return "load too frequently";
    default:
      return "error " + std::to_string(code);
  }
}

TtVideoAd::TtVideoAd(std::unique_ptr<SandboxAd> ad, TtAdSlot slot, bool rewarded)
    : ad_(std::move(ad)), slot_(std::move(slot)), rewarded_(rewarded) {
  // Only the show events are set. This constructor runs inside the SandboxAd's loaded handler, so
  // assigning loaded here would destroy the function being executed.
  SandboxAd::Events& e = ad_->events;
  e.shown = [this] { call(*ad_, listener_.onShown); };
  e.clicked = [this] { call(*ad_, listener_.onBarClick); };
  // With a slot of 5 "coins" the listener gets onVideoComplete, then onRewardVerify(true, 5,
  // "coins").
  e.rewarded = [this] {
    call(*ad_, listener_.onVideoComplete);
    call(*ad_, listener_.onRewardVerify, true, slot_.rewardAmount, slot_.rewardName);
  };
  // Closing early gives onSkipped and onClose. A completed video without a reward gives
  // onVideoComplete and onClose, but a rewarded one only onClose, as the rewarded handler reports
  // its completion.
  e.closed = [this](bool completed) {
    if (!completed) call(*ad_, listener_.onSkipped);
    // A full-screen video without a reward completes when closed after its delay.
    if (completed && !rewarded_) call(*ad_, listener_.onVideoComplete);
    call(*ad_, listener_.onClose);
  };
  e.failedToShow = [this] { call(*ad_, listener_.onVideoError); };
}

TtVideoAd::~TtVideoAd() = default;

bool TtVideoAd::show() { return ad_ && ad_->show(); }

void TtVideoAd::dispose() { ad_.reset(); }

void TtAdLoader::loadFullScreenVideo(const TtAdSlot& slot, LoadListener listener) {
  load(slot, std::move(listener), false);
}

void TtAdLoader::loadRewardVideo(const TtAdSlot& slot, LoadListener listener) { load(slot, std::move(listener), true); }

void TtAdLoader::load(const TtAdSlot& slot, LoadListener listener, bool rewarded) {
  // The ad exists from the request on, kept by the loader until it fills
  // (then it is handed over) or fails.
  auto request = std::make_unique<SandboxAd>(context_, TtAds::kNetwork,
                                             rewarded ? AdKind::Rewarded : AdKind::Interstitial, TtError::kNoFill);
  SandboxAd* raw = request.get();
  raw->events.loaded = [this, raw, slot, listener, rewarded] {
    // Taking it out moves ownership, not the object, so raw stays valid below while video holds
    // it.
    std::unique_ptr<SandboxAd> ad = take(raw);
    if (!ad) return;
    std::shared_ptr<TtVideoAd> video(new TtVideoAd(std::move(ad), slot, rewarded));
    call(*raw, listener.onLoaded, video);
    call(*raw, listener.onCached);
  };
  raw->events.failedToLoad = [this, raw, listener](int code) {
    call(*raw, listener.onError, code, TtError::messageOf(code));
    // Let go of the request after this step, not from inside its own callback.
    std::shared_ptr<SandboxAd> done = take(raw);
    // The empty step exists only to hold done until the scheduler drops it.
    context_.scheduler.after(0, [done] {});
  };
  // The request goes into pending_ before load, since both answers look it up there by address.
  pending_.push_back(std::move(request));
  raw->load();
}

std::unique_ptr<SandboxAd> TtAdLoader::take(SandboxAd* request) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (it->get() == request) {
      std::unique_ptr<SandboxAd> ad = std::move(*it);
      pending_.erase(it);
      return ad;
    }
  return nullptr;
}

TtAdLoader::TtAdLoader(AdContext& context) : context_(context) {}
TtAdLoader::~TtAdLoader() = default;

void TtAds::init(const TtConfig& config, std::function<void(bool success, const std::string& message)> done) {
  const bool good = !config.appId.empty();
  const double seconds = context_.sandbox.network(kNetwork).initSeconds;
  context_.scheduler.after(seconds, [this, good, done = std::move(done)] {
    // An empty app id fails after the same delay as a good start, and done gets false with "app id
    // is empty".
    initialized_ = good;
    if (done)
      deliverFor(context_, kNetwork, 0, [done, good] { done(good, good ? "init success" : "app id is empty"); });
  });
}

}  // namespace eng::adsim
