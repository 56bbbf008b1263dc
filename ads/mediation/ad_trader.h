// The scene-level entry of the library, one per process (ADTrader::inst):
// the game deploys the ad configuration, then loads, asks about and shows ad
// scenes by name ("main_reward", "native", "banner", ...).
//
//   ADTrader::inst.Deploy(cfgText);
//   ADTrader::inst.Load("main_reward");
//   if (ADTrader::inst.IsAvaiable("main_reward"))
//     ADTrader::inst.Show("main_reward", [](bool rewarded) { ... });
//
// Every show answers its callback exactly once: at once when nothing is
// ready, otherwise when the show ends (close, error, show time-out), or, when
// the library is torn down first, then (false). Unknown scenes answer as not
// available. Main thread only; callbacks may call back into the library.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ads/mediation/ad_cfg.h"
#include "ads/mediation/ad_scene.h"
#include "ads/mediation/native_wrapper.h"

namespace glyph {

class ADTrader {
 public:
  using CloseCallback = AdScene::CloseCallback;
  using RewardCallback = AdScene::RewardCallback;
  using NativeCallback = AdScene::NativeCallback;

  static ADTrader inst;

  ADTrader() = default;
  ~ADTrader();
  ADTrader(const ADTrader&) = delete;
  ADTrader& operator=(const ADTrader&) = delete;

  // Reads the configuration and sets up its networks, scenes and units
  // through ADUtil::platform, replacing an earlier deployment (a show in
  // progress on it still ends and answers). Problems go to the log with the
  // JSON path of the field; a text that is empty or not a JSON object
  // leaves every scene "not deployed".
  void Deploy(std::string_view cfgJson);
  void Load(std::string_view sceneName);
  // The interstitial form: onClose runs once, when the ad closes.
  void Show(std::string_view sceneName, CloseCallback onClose);
  // The rewarded form: true when the unit reported its reward before its
  // show ended, false otherwise.
  void Show(std::string_view sceneName, RewardCallback onResult);
  // Hands out a native ad (nullptr when none is ready); its Dispose ends it.
  void ShowNative(std::string_view sceneName, NativeCallback onNative);
  void ShowBanner(std::string_view sceneName);
  void HideBanner(std::string_view sceneName);
  bool IsAvaiable(std::string_view sceneName) const;
  // One of the texts of scene_state.h.
  std::string SceneState(std::string_view sceneName) const;

  bool deployed() const { return deployed_; }
  // The deployed configuration (empty when none).
  const AdCfg& cfg() const { return cfg_; }
  const AdScene* scene(std::string_view sceneName) const;

  // The library's per-frame work; ADUtil::FeedClock runs it.
  void Tick();
  // Ends every show in progress (answering false), disposes every unit and
  // forgets the deployment. Queued notifications then find nothing.
  void Teardown();
  // Weighted groups draw their order from this seed (tests).
  void SetSeed(std::uint32_t seed) { seeds_.seed(seed); }

 private:
  AdScene* find(std::string_view sceneName);
  const AdScene* find(std::string_view sceneName) const;

  std::map<std::string, std::unique_ptr<AdScene>, std::less<>> scenes_;
  // Scenes of an earlier deployment, kept until their show ends.
  std::vector<std::unique_ptr<AdScene>> retired_;
  AdCfg cfg_;
  bool deployed_ = false;
  std::mt19937 seeds_{20240601u};
  // Changes when the scenes are replaced, so that a pass over them stops if
  // a callback deployed or tore down meanwhile.
  std::uint64_t epoch_ = 0;
  double lastDayCheck_ = -std::numeric_limits<double>::infinity();
  std::int64_t day_ = 0;
};

}  // namespace glyph
