// The engine maker's network answers a load or a show through a listener
// given with the call; this one hands each answer, on the main thread, to
// the adapter that made it, which acts only on answers for its own
// placement.
#pragma once

#include <functional>
#include <string>

#include "ads/on_main.h"
#include "platform/adsim/engine_ads.h"

namespace glyph {

class EngineAdsListener final : public eng::adsim::EngineAdsLoadListener, public eng::adsim::EngineAdsShowListener {
 public:
  std::function<void(const std::string& placementId)> loaded;
  std::function<void(const std::string& placementId, eng::adsim::EngineAdsLoadError, const std::string&)> loadFailed;
  std::function<void(const std::string& placementId, eng::adsim::EngineAdsShowError, const std::string&)> showFailed;
  std::function<void(const std::string& placementId)> showStart;
  std::function<void(const std::string& placementId)> showClick;
  std::function<void(const std::string& placementId, eng::adsim::EngineAdsCompletion)> showComplete;

  void onAdLoaded(const std::string& placementId) override {
    hop([=, this] { loaded(placementId); });
  }
  void onAdFailedToLoad(const std::string& placementId, eng::adsim::EngineAdsLoadError error,
                        const std::string& message) override {
    hop([=, this] { loadFailed(placementId, error, message); });
  }
  void onShowFailure(const std::string& placementId, eng::adsim::EngineAdsShowError error,
                     const std::string& message) override {
    hop([=, this] { showFailed(placementId, error, message); });
  }
  void onShowStart(const std::string& placementId) override {
    hop([=, this] { showStart(placementId); });
  }
  void onShowClick(const std::string& placementId) override {
    hop([=, this] { showClick(placementId); });
  }
  void onShowComplete(const std::string& placementId, eng::adsim::EngineAdsCompletion state) override {
    hop([=, this] { showComplete(placementId, state); });
  }

 private:
  void hop(std::function<void()> work) { main_.run(std::move(work)); }
  OnMain main_;
};

}  // namespace glyph
