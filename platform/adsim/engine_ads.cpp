/*
 * Answers load and show requests by placement id, with one SandboxAd for each id, made on first
 * use. load and show store the caller's listener under the id and then start the ad; the ad's
 * events look that listener up and deliver the matching call to it. Listeners are held weakly, so
 * one that is gone by delivery is skipped. Delivery goes through the shared context, which also
 * supplies the scheduler and the sandbox settings.
 */
#include "platform/adsim/engine_ads.h"

#include "platform/adsim/ad_sandbox.h"
#include "platform/adsim/ad_scheduler.h"
#include "platform/adsim/sandbox_ad.h"

namespace eng::adsim {

namespace {

// The sandbox names the errors by their order above: 0 internal error,
// 1 no fill, 2 time-out, 3 invalid argument.
EngineAdsLoadError loadErrorOf(int code) {
  switch (code) {
    case 1:
      return EngineAdsLoadError::NoFill;
    case 2:
      return EngineAdsLoadError::Timeout;
    case 3:
      return EngineAdsLoadError::InvalidArgument;
    // Also takes any code the sandbox lists that has no case here, such as 7.
    default:
      return EngineAdsLoadError::InternalError;
  }
}

// Has to be the number that loadErrorOf turns into NoFill: each SandboxAd is made with it, and
// failure codes come back through loadErrorOf.
constexpr int kNoFill = 1;

}  // namespace

std::string EngineAds::messageOf(EngineAdsLoadError error) {
  switch (error) {
    case EngineAdsLoadError::InternalError:
      return "Internal error while loading the ad";
    case EngineAdsLoadError::NoFill:
      return "No ad available for this placement";
    case EngineAdsLoadError::Timeout:
      return "The ad did not load in time";
    case EngineAdsLoadError::InvalidArgument:
      return "Invalid placement id";
  }
  // Reached only by a value outside the enum. With no default case above, a compiler that checks
  // enum switches can point out an enumerator left without a text.
  return "Unknown error";
}

std::string EngineAds::messageOf(EngineAdsShowError error) {
  switch (error) {
    case EngineAdsShowError::NotReady:
      return "The placement is not ready to show";
    case EngineAdsShowError::VideoPlayerError:
      return "The video player failed";
    case EngineAdsShowError::AlreadyShowing:
      return "Another ad is showing";
    case EngineAdsShowError::InternalError:
      return "Internal error while showing the ad";
  }
  return "Unknown error";
}

EngineAds::EngineAds(AdContext& context) : context_(context) {}
EngineAds::~EngineAds() = default;

void EngineAds::initialize(const std::string& gameId, bool testMode, std::weak_ptr<EngineAdsInitListener> listener) {
  testMode_ = testMode;
  const bool good = !gameId.empty();
  // An empty game id fails only after the same delay as a success, not inside this call. The task
  // captures this, so the object must still exist when it runs; initialized_ is set in the task
  // itself, before the listener is told.
  context_.scheduler.after(context_.sandbox.network(kNetwork).initSeconds, [this, good, listener] {
    initialized_ = good;
    deliverFor(context_, kNetwork, 0, [listener, good] {
      if (const auto l = listener.lock()) {
        if (good)
          l->onInitComplete();
        else
          l->onInitFailed(EngineAdsInitError::InvalidArgument, "The game id is empty");
      }
    });
  });
}

SandboxAd& EngineAds::placement(const std::string& placementId) {
  // operator[] leaves an empty slot for a new id, which the next line tells from an ad already
  // made. The kind is therefore settled once, at the first use of the id.
  auto& slot = placements_[placementId];
  if (slot) return *slot;
  const AdKind kind = context_.sandbox.placementKind(kNetwork, placementId);
  slot = std::make_unique<SandboxAd>(context_, kNetwork, kind, kNoFill);
  SandboxAd& ad = *slot;
  // Looked up when an event fires, not when the ad is made, so listeners stored later are found.
  // The events resolve it before handing on their task, which then needs neither this object nor
  // its maps.
  auto loadListener = [this, placementId] {
    const auto it = loadListeners_.find(placementId);
    return it == loadListeners_.end() ? std::weak_ptr<EngineAdsLoadListener>{} : it->second;
  };
  auto showListener = [this, placementId] {
    const auto it = showListeners_.find(placementId);
    return it == showListeners_.end() ? std::weak_ptr<EngineAdsShowListener>{} : it->second;
  };
  SandboxAd::Events& e = ad.events;
  e.loaded = [&ad, loadListener, placementId] {
    ad.deliver(0, [l = loadListener(), placementId] {
      if (const auto listener = l.lock()) listener->onAdLoaded(placementId);
    });
  };
  e.failedToLoad = [&ad, loadListener, placementId](int code) {
    ad.deliver(0, [l = loadListener(), placementId, error = loadErrorOf(code)] {
      if (const auto listener = l.lock()) listener->onAdFailedToLoad(placementId, error, messageOf(error));
    });
  };
  e.shown = [&ad, showListener, placementId] {
    ad.deliver(0, [l = showListener(), placementId] {
      if (const auto listener = l.lock()) listener->onShowStart(placementId);
    });
  };
  e.clicked = [&ad, showListener, placementId] {
    ad.deliver(0, [l = showListener(), placementId] {
      if (const auto listener = l.lock()) listener->onShowClick(placementId);
    });
  };
  e.closed = [&ad, showListener, placementId](bool completed) {
    ad.deliver(0, [l = showListener(), placementId, completed] {
      if (const auto listener = l.lock())
        listener->onShowComplete(placementId,
                                 completed ? EngineAdsCompletion::Completed : EngineAdsCompletion::Skipped);
    });
  };
  e.failedToShow = [&ad, showListener, placementId] {
    ad.deliver(0, [l = showListener(), placementId] {
      if (const auto listener = l.lock())
        listener->onShowFailure(placementId, EngineAdsShowError::VideoPlayerError,
                                messageOf(EngineAdsShowError::VideoPlayerError));
    });
  };
  return ad;
}

void EngineAds::load(const std::string& placementId, std::weak_ptr<EngineAdsLoadListener> listener) {
  loadListeners_[placementId] = std::move(listener);
  // Reports through the same event as an ordinary failure, without starting a load: code 3 becomes
  // InvalidArgument and reaches the listener stored just above.
  if (placementId.empty()) {
    SandboxAd& ad = placement(placementId);
    ad.events.failedToLoad(3);
    return;
  }
  placement(placementId).load();
}

void EngineAds::show(const std::string& placementId, std::weak_ptr<EngineAdsShowListener> listener) {
  // Stored before show() so that an event raised while the ad opens already finds it.
  showListeners_[placementId] = listener;
  SandboxAd& ad = placement(placementId);
  if (ad.show()) return;
  // show() only says that it refused; showing() tells an ad that is already up from one that has
  // nothing ready.
  const EngineAdsShowError error = ad.showing() ? EngineAdsShowError::AlreadyShowing : EngineAdsShowError::NotReady;
  ad.deliver(0, [listener, placementId, error] {
    if (const auto l = listener.lock()) l->onShowFailure(placementId, error, messageOf(error));
  });
}

}  // namespace eng::adsim
