/*
 * Keeps the deployed scenes by name and passes the game's calls on to them; a call for an unknown
 * scene is answered on the spot as not available. Deploy replaces the whole set, and scenes with a
 * show still running move to retired_, where Tick drives them until it ends. epoch_ changes
 * whenever the set does, which tells a running Tick that its scene pointers may be stale.
 */
#include "ads/mediation/ad_trader.h"

#include <exception>
#include <utility>

#include "ads/mediation/ad_cfg_reader.h"
#include "ads/mediation/ad_platform.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"
#include "ads/mediation/scene_state.h"
#include "platform/base/exception_text.h"

namespace glyph {

ADTrader ADTrader::inst;

namespace {

bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

// The scenes go without answering: at the end of the process there may be
// nobody left to answer.
ADTrader::~ADTrader() = default;

// The old scenes are retired before the new text is read, so a blank or unreadable configuration
// leaves none deployed. Without a platform the scenes are still made, but hold no units.
void ADTrader::Deploy(std::string_view cfgJson) {
  ++epoch_;
  for (auto& [name, scene] : scenes_) {
    scene->retire();
    retired_.push_back(std::move(scene));
  }
  scenes_.clear();
  cfg_ = {};
  deployed_ = false;

  if (blank(cfgJson)) {
    DebugUtils::DebugError("AdCfg: no ad configuration; every ad scene answers not available");
    return;
  }
  AdCfgReadResult read = ReadAdCfg(cfgJson);
  for (const AdCfgProblem& problem : read.problems) DebugUtils::DebugError("AdCfg: " + problem.text());
  if (!read.cfg) {
    DebugUtils::DebugError("AdCfg: nothing deployed; every ad scene answers not available");
    return;
  }
  cfg_ = std::move(*read.cfg);
  deployed_ = true;

  ADPlatform* platform = ADUtil::platform.get();
  if (!platform) {
    DebugUtils::DebugError("AdTrader: no ad platform installed; every ad scene is left without units");
  } else {
    try {
      platform->Init(cfg_);
      for (AD_CHANNEL channel : cfg_.networks) {
        // Networks set up by an earlier deployment are passed over, so deploying again does not
        // repeat their setup.
        if (!platform->HasInited(channel)) platform->InitMobs(channel);
      }
    } catch (...) {
      DebugUtils::DebugError("AdTrader: setting up the ad networks failed: " +
                             eng::exceptionText(std::current_exception()));
    }
  }
  day_ = ADUtil::CurrentDay();
  lastDayCheck_ = ADUtil::realtimeSinceStartup();
  for (const AdSceneCfg& sceneCfg : cfg_.scenes) {
    auto scene = std::make_unique<AdScene>(sceneCfg, platform, static_cast<std::uint32_t>(seeds_()));
    // If two scenes share a name, the later one replaces the earlier.
    scenes_.insert_or_assign(sceneCfg.name, std::move(scene));
  }
}

AdScene* ADTrader::find(std::string_view sceneName) {
  auto it = scenes_.find(sceneName);
  return it == scenes_.end() ? nullptr : it->second.get();
}

const AdScene* ADTrader::find(std::string_view sceneName) const {
  auto it = scenes_.find(sceneName);
  return it == scenes_.end() ? nullptr : it->second.get();
}

const AdScene* ADTrader::scene(std::string_view sceneName) const { return find(sceneName); }

void ADTrader::Load(std::string_view sceneName) {
  if (AdScene* scene = find(sceneName)) scene->Load();
}

// With no such scene the close is reported immediately, so a game that waits for it before going
// on is not left hanging.
void ADTrader::Show(std::string_view sceneName, CloseCallback onClose) {
  if (AdScene* scene = find(sceneName)) return scene->Show(std::move(onClose));
  if (onClose) onClose();
}

void ADTrader::Show(std::string_view sceneName, RewardCallback onResult) {
  if (AdScene* scene = find(sceneName)) return scene->Show(std::move(onResult));
  if (onResult) onResult(false);
}

void ADTrader::ShowNative(std::string_view sceneName, NativeCallback onNative) {
  if (AdScene* scene = find(sceneName)) return scene->ShowNative(std::move(onNative));
  if (onNative) onNative(nullptr);
}

void ADTrader::ShowBanner(std::string_view sceneName) {
  if (AdScene* scene = find(sceneName)) scene->ShowBanner();
}

void ADTrader::HideBanner(std::string_view sceneName) {
  if (AdScene* scene = find(sceneName)) scene->HideBanner();
}

bool ADTrader::IsAvaiable(std::string_view sceneName) const {
  const AdScene* scene = find(sceneName);
  return scene && scene->available();
}

std::string ADTrader::SceneState(std::string_view sceneName) const {
  if (!deployed_) return std::string(scene_state::kNotDeployed);
  const AdScene* scene = find(sceneName);
  return std::string(scene ? scene->state() : scene_state::kUnknownScene);
}

// Scenes are ticked from a copied pointer list, because a callback may call Deploy or Teardown and
// change the containers. The epoch is compared after each tick, before the next pointer is used,
// since Teardown may have destroyed that scene. Retired scenes are dropped once nothing of theirs
// is on screen.
void ADTrader::Tick() {
  const double now = ADUtil::realtimeSinceStartup();
  // The calendar is read once a second: often enough for a cap's midnight.
  if (now - lastDayCheck_ >= 1.0) {
    day_ = ADUtil::CurrentDay();
    lastDayCheck_ = now;
  }
  const std::uint64_t epoch = epoch_;
  std::vector<AdScene*> live;
  live.reserve(scenes_.size() + retired_.size());
  for (auto& [name, scene] : scenes_) live.push_back(scene.get());
  for (auto& scene : retired_) live.push_back(scene.get());
  for (AdScene* scene : live) {
    scene->tick(now, day_);
    if (epoch_ != epoch) return;  // a callback replaced the scenes; the rest wait a frame
  }
  std::erase_if(retired_, [](const std::unique_ptr<AdScene>& scene) { return !scene->showInProgress(); });
}

// The containers are moved to locals and the members reset before any scene answers. A callback
// that calls back in finds nothing deployed, and one that deploys again fills the emptied members
// without its new scenes being torn down here.
void ADTrader::Teardown() {
  ++epoch_;
  auto scenes = std::move(scenes_);
  auto retired = std::move(retired_);
  scenes_.clear();
  retired_.clear();
  cfg_ = {};
  deployed_ = false;
  for (auto& [name, scene] : scenes) scene->teardown();
  for (auto& scene : retired) scene->teardown();
}

}  // namespace glyph
