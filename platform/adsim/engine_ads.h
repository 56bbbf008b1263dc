// The stand-in for the engine maker's ad network: started with a game id, a
// test mode and a listener; ads are loaded and shown by placement id, and
// every answer goes to the listener given with the call, naming its
// placement: loaded or failed to load (internal error, no fill, time-out,
// invalid argument), and for a show: failure, start, click and completion
// (completed or skipped). A placement is rewarded or not as the sandbox
// ("engine") lists it. It calls back on the main thread. Call it from the
// main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/adsim/ad_context.h"

namespace eng::adsim {

class SandboxAd;

enum class EngineAdsInitError { Internal, InvalidArgument };
enum class EngineAdsLoadError { InternalError, NoFill, Timeout, InvalidArgument };
enum class EngineAdsShowError { NotReady, VideoPlayerError, AlreadyShowing, InternalError };
enum class EngineAdsCompletion { Skipped, Completed };

class EngineAdsInitListener {
 public:
  virtual ~EngineAdsInitListener() = default;
  virtual void onInitComplete() = 0;
  virtual void onInitFailed(EngineAdsInitError error, const std::string& message) = 0;
};

class EngineAdsLoadListener {
 public:
  virtual ~EngineAdsLoadListener() = default;
  virtual void onAdLoaded(const std::string& placementId) = 0;
  virtual void onAdFailedToLoad(const std::string& placementId, EngineAdsLoadError error,
                                const std::string& message) = 0;
};

class EngineAdsShowListener {
 public:
  virtual ~EngineAdsShowListener() = default;
  virtual void onShowFailure(const std::string& placementId, EngineAdsShowError error, const std::string& message) = 0;
  virtual void onShowStart(const std::string& placementId) = 0;
  virtual void onShowClick(const std::string& placementId) = 0;
  virtual void onShowComplete(const std::string& placementId, EngineAdsCompletion state) = 0;
};

class EngineAds {
 public:
  static constexpr const char* kNetwork = "engine";

  explicit EngineAds(AdContext& context);
  ~EngineAds();
  EngineAds(const EngineAds&) = delete;
  EngineAds& operator=(const EngineAds&) = delete;

  // An empty game id fails the start. Listeners are held weakly: one that is
  // gone by the time of its answer hears nothing.
  void initialize(const std::string& gameId, bool testMode, std::weak_ptr<EngineAdsInitListener> listener);
  bool isInitialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  void load(const std::string& placementId, std::weak_ptr<EngineAdsLoadListener> listener);
  void show(const std::string& placementId, std::weak_ptr<EngineAdsShowListener> listener);

  // The texts of the errors, as the network words them.
  static std::string messageOf(EngineAdsLoadError error);
  static std::string messageOf(EngineAdsShowError error);

 private:
  SandboxAd& placement(const std::string& placementId);

  AdContext& context_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::map<std::string, std::unique_ptr<SandboxAd>> placements_;
  std::map<std::string, std::weak_ptr<EngineAdsLoadListener>> loadListeners_;
  std::map<std::string, std::weak_ptr<EngineAdsShowListener>> showListeners_;
};

}  // namespace eng::adsim
