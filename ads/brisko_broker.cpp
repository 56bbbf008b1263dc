/*
 * Joins the mediation library, whose state is global, to one world and one broker object. InitAd
 * takes the services from the root's world, installs the library's hooks, deploys the
 * configuration and then builds the cross-promotion view. After that, requests go down through
 * ADTrader, and results come back through callbacks that raise the inherited events. Unit records
 * arrive at CollectAdData, which also decides when a reward counts as newly ready. Destruction
 * undoes the wiring.
 */
#include "ads/brisko_broker.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "ads/adplatform_imp.h"
#include "ads/cross_promo_view.h"
#include "ads/mediation/ad_trader.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"
#include "ads/mediation/native_wrapper.h"
#include "analytics/event_params.h"
#include "analytics/iso_language_code.h"
#include "analytics/network_utils.h"
#include "analytics/statistics_controller.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/input/screen.h"
#include "platform/os/os_services.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/key_value_store.h"

namespace glyph {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

EventParams toEventParams(const std::vector<eng::EventParameter>& params) {
  EventParams out;
  for (const eng::EventParameter& p : params)
    std::visit([&](const auto& v) { out.add(p.name, EventParamValue(v)); }, p.value);
  return out;
}

}  // namespace

BriskoBroker::BriskoBroker() : BriskoBroker(PlatformFactory{}) {}

BriskoBroker::BriskoBroker(PlatformFactory platform) : platform_(std::move(platform)) {}

// The library's wiring points into the world this broker was started in, so
// the library goes with the broker: shows in progress answer, units end.
BriskoBroker::~BriskoBroker() {
  *self_ = nullptr;
  if (_nativeWrapper) _nativeWrapper->Dispose();
  // Only InitAd sets world_, so a broker that was never initialised leaves the shared library
  // state alone.
  if (world_) {
    ADTrader::inst.Teardown();
    ADUtil::Reset();
    DebugUtils::SetLog(nullptr);
  }
}

void BriskoBroker::InitAd(eng::SceneObject& root) {
  eng::World& world = *root.world();
  world_ = &world;
  eng::Services& services = world.services();
  DebugUtils::SetLog(&services.get<eng::Log>());

  ADUtil::logHandle = [](std::string_view eventId, const std::vector<eng::EventParameter>& params) {
    // The controller is looked up for each event instead of being captured, so an event that finds
    // none is dropped.
    if (StatisticsController* stats = StatisticsController::Instance())
      stats->LogEventWithParam(eventId, toEventParams(params));
  };
  NetworkUtils* network = services.find<NetworkUtils>();
  ADUtil::networkState = [network] { return network ? network->GetNetstate() : std::string("unknow"); };
  // The default constructor passes an empty factory, which selects ADPlatformImp here.
  ADUtil::platform = platform_ ? platform_() : std::make_unique<ADPlatformImp>();
  ADUtil::store = &services.get<eng::KeyValueStore>();

  const eng::Screen& screen = services.get<eng::Screen>();
  // Called for its effect alone; the Enqueue calls wired below pass no world of their own.
  MainThreadDispatcher::Instance(world);
  eng::OsServices* os = services.find<eng::OsServices>();
  const std::string country = os ? ISOLanguageCode::GetCountryCode(*os, services.get<eng::Log>()) : std::string();
  // Callbacks hold a weak handle to a cell containing the broker's address. The destructor nulls
  // the cell before Teardown, so a callback during teardown locks it but finds null, while a later
  // one fails to lock. Both checks are therefore needed.
  const std::weak_ptr<BriskoBroker*> self = self_;
  ADUtil::Init(
      &root, screen.width(), screen.height(), screen.dpi(),
      [](ADUtil::MainAction action) { MainThreadDispatcher::Enqueue(std::move(action)); },
      [&world] { return eng::Camera::findMain(world); },
      [self](const AdDataRecord& record) {
        if (auto broker = self.lock(); broker && *broker) (*broker)->CollectAdData(record);
      },
      country, static_cast<float>(kStandDpi), false);
  ADUtil::calleeVideoStateChange = [self](bool available) {
    if (auto broker = self.lock(); broker && *broker) (*broker)->OnVideoStateChange(available);
  };
  ADUtil::calleeDelayAction = [](ADUtil::MainAction action, float delay) {
    MainThreadDispatcher::Enqueue(std::move(action), delay);
  };
  // Deploys only after the hooks above are set, so whatever the library does with the
  // configuration finds its log, platform, store and dispatcher in place.
  DeployAd();

  crossPromo_ = std::make_unique<CrossPromoView>(world);
  crossPromo_->Init();
  // The raw this needs no weak handle: crossClick_ is a member, so its destruction removes the
  // handler along with the broker.
  crossClick_ = crossPromo_->OnClick.subscribe(
      [this](ADInstance*, const AdEventArgs& args) { HandleCrossPromoClick(this, args); });
}

std::string BriskoBroker::ReadAdCfg() const {
  if (!world_) return {};
  // Without the file the library deploys nothing, says so, and every scene
  // answers not available.
  return world_->services().get<eng::Resources>().text(kAdCfgPath).value_or(std::string());
}

void BriskoBroker::DeployAd() { ADTrader::inst.Deploy(ReadAdCfg()); }

// --- scenes ---

void BriskoBroker::LoadInter(std::string_view scense) { ADTrader::inst.Load(scense); }
void BriskoBroker::LoadNative(std::string_view scense) { ADTrader::inst.Load(scense); }
void BriskoBroker::LoadReward(std::string_view scense) { ADTrader::inst.Load(scense); }

bool BriskoBroker::IsSceneReady(std::string_view scense) const { return ADTrader::inst.IsAvaiable(scense); }
bool BriskoBroker::IsInterReady(std::string_view scense) { return IsSceneReady(scense); }

bool BriskoBroker::IsRewardReady(std::string_view scense) {
  const bool ready = ADTrader::inst.IsAvaiable(scense);
  // The query also moves the flag: a false answer re-arms the "reward ready" report in
  // CollectAdData, a true one silences it.
  isRewardReady = ready;
  if (!ready) rewardName = std::string(scense);
  return ready;
}

// The argument is ignored, because InitNativeAd tests and shows this one scene too; LoadNative
// does use the name it is given.
bool BriskoBroker::IsNativeReady(std::string_view) { return ADTrader::inst.IsAvaiable(kNativeScene); }

std::string BriskoBroker::SceneState(std::string_view scense) { return ADTrader::inst.SceneState(scense); }

void BriskoBroker::ShowInter(std::string_view scense) {
  const std::weak_ptr<BriskoBroker*> self = self_;
  ADTrader::inst.Show(scense, ADTrader::CloseCallback([self] {
                        if (auto broker = self.lock(); broker && *broker) (*broker)->HandleInterClose();
                      }));
}

void BriskoBroker::HandleInterClose() { HandleAdInterClose(this, AdEventArgs{}); }

void BriskoBroker::ShowReward(std::string_view scense) {
  const std::weak_ptr<BriskoBroker*> self = self_;
  try {
    ADTrader::inst.Show(scense, ADTrader::RewardCallback([self](bool isReward) {
                          if (auto broker = self.lock(); broker && *broker) (*broker)->OnVideoReward(isReward);
                        }));
  } catch (const std::exception& e) {
    DebugUtils::DebugLog(e.what());
  }
}

void BriskoBroker::OnVideoReward(bool isReward) {
  if (isReward)
    HandleAdRewarded(this, AdEventArgs{});
  else
    HandleRewardSkip(this, AdEventArgs{});
  // Close comes last on both paths: true raises OnRewardComplete then OnRewardClose, false raises
  // OnRewardSkip then OnRewardClose.
  HandleRewardClose(this, AdEventArgs{});
}

// Availability changes leave isRewardReady alone; IsRewardReady and CollectAdData keep it.
void BriskoBroker::OnVideoStateChange(bool) {}

void BriskoBroker::ShowBanner() {
  try {
    ADTrader::inst.ShowBanner(kBannerScene);
  } catch (const std::exception& e) {
    DebugUtils::DebugLog(e.what());
  }
}

void BriskoBroker::HideBanner() { ADTrader::inst.HideBanner(kBannerScene); }

// --- cross-promotion ---

bool BriskoBroker::IsCrossPromoReady() { return crossPromo_ && crossPromo_->IsReady(); }

void BriskoBroker::ShowCrossPromo(eng::UiRect& container) {
  if (crossPromo_) crossPromo_->ShowCrossPromo(&container);
}

void BriskoBroker::HideCrossPromo() {
  if (crossPromo_) crossPromo_->Hide();
}

// --- the collector ---

void BriskoBroker::CollectAdData(const AdDataRecord& r) {
  const std::string fields =
      r.strEvent + ":" + r.source + ":" + r.unit + " reason: " + r.reason + " scene:  group:" + r.group;
  const std::string unit = lower(r.unit);
  // For example, "ad_loaded" for unit "Main_Reward" matches as "main_reward". With the flag false,
  // OnRewardReady is raised; a second load then stays silent until an IsRewardReady query answers
  // false.
  if (r.strEvent == "ad_loaded" && !isRewardReady && unit.find("reward") != std::string::npos) {
    debug("AdSample-CollectAdData-reward ready:" + fields);
    // Set before the event, so that a handler calling IsRewardReady has the last word on the flag.
    isRewardReady = true;
    HandleRewardReady(this, AdEventArgs{});
  } else if (r.strEvent == "ad_error" && unit.find("banner") != std::string::npos) {
    ShowBanner();
  }
  debug("AdSample-CollectAdData:" + fields);
}

// --- native ads ---

void BriskoBroker::ShowNative(eng::SceneObject& adTemplate) { InitNativeAd(adTemplate); }

void BriskoBroker::InitNativeAd(eng::SceneObject& adTemplate) {
  // Stored before the checks, so the template follows the latest call even when no show is
  // requested.
  NativeTemplate = &adTemplate;
  if (_nativeWrapper || !ADTrader::inst.IsAvaiable(kNativeScene)) return;
  const std::weak_ptr<BriskoBroker*> self = self_;
  ADTrader::inst.ShowNative(kNativeScene, [self](std::shared_ptr<INativeWrapper> unit) {
    if (auto broker = self.lock(); broker && *broker) (*broker)->OnShowNative(std::move(unit));
  });
}

void BriskoBroker::OnShowNative(std::shared_ptr<INativeWrapper> unit) {
  // A null unit changes nothing, so with no wrapper held a later ShowNative asks again.
  if (!unit) return;
  _nativeWrapper = std::move(unit);
  if (_nativeWrapper->UseCustomUI()) ShowFBNative();
}

void BriskoBroker::ShowFBNative() {
  if (!NativeTemplate) debug("create ad panel fail");
}

void BriskoBroker::HideNative() {
  if (_nativeWrapper) _nativeWrapper->Dispose();
}

void BriskoBroker::debug(std::string_view text) const { DebugUtils::DebugLog(text); }

}  // namespace glyph
