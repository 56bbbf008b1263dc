/*
 * Runs the load and show cycle of one simulated ad. load asks the sandbox for an outcome and
 * schedules the answer; show gives the presenter hooks that turn what happens on screen into
 * Events. Scheduled steps and hooks reach the ad through a weak pointer to its State, so they may
 * outlive it and then do nothing. A full-screen ad goes from Loaded to Showing and back to Idle,
 * so a further show needs a new load, while a banner or native card stays Loaded when shown.
 */
#include "platform/adsim/sandbox_ad.h"

#include "platform/adsim/ad_presenter.h"
#include "platform/adsim/ad_sandbox.h"
#include "platform/adsim/ad_scheduler.h"
#include "platform/adsim/callback_thread.h"

namespace eng::adsim {

namespace {
// A show that fails on screen breaks this long after it opened.
constexpr double kShowBreaksAfter = 1.0;
}  // namespace

struct SandboxAd::State {
  enum class Phase { Idle, Loading, Loaded, Showing };
  SandboxAd* owner = nullptr;  // null once the ad is gone
  Phase phase = Phase::Idle;
  int onScreen = 0;  // the banner's or native card's handle
};

void deliverFor(AdContext& context, std::string_view network, double seconds, std::function<void()> callback) {
  context.scheduler.after(seconds, std::move(callback), context.threadOf ? context.threadOf(network) : nullptr);
}

SandboxAd::SandboxAd(AdContext& context, std::string network, AdKind kind, int noFillCode)
    : context_(context),
      network_(std::move(network)),
      kind_(kind),
      noFillCode_(noFillCode),
      state_(std::make_shared<State>()) {
  state_->owner = this;
}

SandboxAd::~SandboxAd() {
  hide();
  // dismiss takes no handle, so it is called only while this ad is the one showing.
  if (state_->phase == State::Phase::Showing && (kind_ == AdKind::Rewarded || kind_ == AdKind::Interstitial))
    context_.presenter.dismiss();
  state_->owner = nullptr;
}

bool SandboxAd::loading() const { return state_->phase == State::Phase::Loading; }
bool SandboxAd::loaded() const { return state_->phase == State::Phase::Loaded; }
bool SandboxAd::showing() const { return state_->phase == State::Phase::Showing; }

void SandboxAd::deliver(double seconds, std::function<void()> callback) {
  deliverFor(context_, network_, seconds, std::move(callback));
}

void SandboxAd::load() {
  // A loaded ad may be loaded again: it counts as not loaded until the answer, and an error leaves
  // it Idle, so the earlier fill is lost.
  if (state_->phase == State::Phase::Loading || state_->phase == State::Phase::Showing) return;
  state_->phase = State::Phase::Loading;
  // The outcome is decided now and only reported after the latency: with latency 2 and filled
  // false, failedToLoad(d.error) comes two seconds later.
  const AdSandbox::LoadDecision d = context_.sandbox.decideLoad(network_, kind_, noFillCode_);
  std::weak_ptr<State> weak = state_;
  context_.scheduler.after(d.latency, [weak, d] {
    const auto state = weak.lock();
    if (!state || !state->owner || state->phase != State::Phase::Loading) return;
    SandboxAd& ad = *state->owner;
    state->phase = d.filled ? State::Phase::Loaded : State::Phase::Idle;
    if (d.filled) {
      if (ad.events.loaded) ad.events.loaded();
    } else if (ad.events.failedToLoad) {
      ad.events.failedToLoad(d.error);
    }
  });
}

bool SandboxAd::show(float topDp, UiRect* container) {
  if (state_->phase != State::Phase::Loaded) return false;
  AdSandbox& sandbox = context_.sandbox;
  const NetworkSandbox& net = sandbox.network(network_);
  const AdBehaviour& b = net.behaviour(kind_);
  std::weak_ptr<State> weak = state_;
  auto self = [weak]() -> SandboxAd* {
    const auto state = weak.lock();
    return state ? state->owner : nullptr;
  };
  AdViewHooks hooks;
  // The payment is captured when show is called and reported right after the impression.
  hooks.shown = [self, paid = b.paidMicros, currency = b.currency] {
    if (SandboxAd* ad = self()) {
      if (ad->events.shown) ad->events.shown();
      if (ad->events.paid) ad->events.paid(paid, currency);
    }
  };
  hooks.clicked = [self] {
    if (SandboxAd* ad = self(); ad && ad->events.clicked) ad->events.clicked();
  };
  hooks.rewarded = [self] {
    if (SandboxAd* ad = self(); ad && ad->events.rewarded) ad->events.rewarded();
  };
  hooks.closed = [self](bool completed) {
    if (SandboxAd* ad = self()) {
      // Idle is set before the event, so a closed handler may start the next load at once; while
      // Showing, load would be ignored.
      ad->state_->phase = State::Phase::Idle;
      if (ad->events.closed) ad->events.closed(completed);
    }
  };

  AdPresenter& presenter = context_.presenter;
  bool shown = true;
  switch (kind_) {
    case AdKind::Rewarded:
      shown =
          presenter.showRewarded(net.creative, b.seconds, sandbox.decideEarlyClose(network_, kind_, b.seconds), hooks);
      break;
    case AdKind::Interstitial:
      shown = presenter.showInterstitial(net.creative, b.seconds, hooks);
      break;
    case AdKind::Banner:
      state_->onScreen = presenter.showBanner(net.creative, topDp, hooks);
      break;
    case AdKind::Native:
      if (!container) return false;
      state_->onScreen = presenter.showNative(net.creative, *container, hooks);
      break;
  }
  // A refusal leaves the phase at Loaded, so the same ad can be tried again later.
  if (!shown) return false;
  state_->phase =
      kind_ == AdKind::Rewarded || kind_ == AdKind::Interstitial ? State::Phase::Showing : State::Phase::Loaded;
  // show still returns true for an ad that will break: one shown at 10 s fails at 11 s. If the
  // viewer has closed it by then, the phase is Idle and the step does nothing.
  if ((kind_ == AdKind::Rewarded || kind_ == AdKind::Interstitial) && sandbox.decideShowError(network_, kind_)) {
    context_.scheduler.after(kShowBreaksAfter, [weak, &presenter] {
      const auto state = weak.lock();
      if (!state || !state->owner || state->phase != State::Phase::Showing) return;
      presenter.dismiss();
      state->phase = State::Phase::Idle;
      if (state->owner->events.failedToShow) state->owner->events.failedToShow();
    });
  }
  return true;
}

void SandboxAd::hide() {
  // Handle 0 means nothing is on screen, so a repeated call, or one on a full-screen ad, does
  // nothing.
  if (state_->onScreen == 0) return;
  if (kind_ == AdKind::Banner) context_.presenter.hideBanner(state_->onScreen);
  if (kind_ == AdKind::Native) context_.presenter.hideNative(state_->onScreen);
  state_->onScreen = 0;
}

}  // namespace eng::adsim
