/*
 * Stands between the game and one ad broker, passing calls down and events back up. The first
 * facade to wake takes Instance, and its start sets the broker up and asks for a video. The
 * broker's reports are raised again on the facade's own events, which it also hears itself while
 * enabled: a completion sets rewardComplete_, and a skip or close gives the outcome to the pending
 * callback. Along the way logAdEvent sends readiness queries, shows and clicks to the statistics.
 */
#include "ads/vantad_manager.h"

#include "ads/brisko_broker.h"
#include "ads/mediation/ad_util.h"
#include "analytics/event_params.h"
#include "analytics/network_utils.h"
#include "analytics/statistics_controller.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/clock.h"

namespace glyph {

VANTADManager::~VANTADManager() {
  // Only the facade that holds Instance clears it, so the end of a duplicate leaves the active one
  // reachable.
  if (Instance == this) Instance = nullptr;
}

void VANTADManager::awake() {
  if (!Instance) Instance = this;
  if (Instance == this && !object().parent()) world()->keepAcrossScenes(object());
  // Brokers bring their answers back to the main thread through it.
  MainThreadDispatcher::Instance(*world());
}

void VANTADManager::start() {
  if (Instance == this && !inited) firstStart();
}

void VANTADManager::firstStart() {
  inited = true;
  if (!instance_) setBroker(std::make_unique<BriskoBroker>());
  instance_->InitAd(object());
  instance_->LoadReward(REWARD_DEFAULT);
  if (auto* network = services().find<NetworkUtils>()) network->ReportNetState();
}

// The library's clock runs on real time, so ads time out and retry while the
// game's own time stands still.
void VANTADManager::update() {
  if (Instance != this) return;
  // The clock is fed before the ticker runs, so whatever the ticker drives works with this frame's
  // time.
  ADUtil::FeedClock(services().get<eng::Clock>().realTimeSinceStartup());
  if (ADUtil::calleeMainTicker) ADUtil::calleeMainTicker();
}

// The facade lives as long as the game; when it goes, its broker and the
// mediation library go with it, so a game started again in the same process
// (tests) starts its ads afresh.
void VANTADManager::onDestroy() {
  if (Instance != this) return;
  Instance = nullptr;
  // Has to come before setBroker(nullptr), which empties instance_ and would make this test fail.
  if (instance_) inited = false;
  setBroker(nullptr);
}

void VANTADManager::onEnable() {
  // These are the facade's own events, raised by the Handle methods. While the facade is disabled,
  // other listeners still hear them, but the pending callback gets no answer.
  ownComplete_ = OnRewardComplete.subscribe([this](ADInstance*, const AdEventArgs&) { onRewardCompleteHandler(); });
  ownSkip_ = OnRewardSkip.subscribe([this](ADInstance*, const AdEventArgs&) { onRewardSkipHandler(); });
  ownClose_ = OnRewardClose.subscribe([this](ADInstance*, const AdEventArgs&) { onRewardCloseHandler(); });
}

void VANTADManager::onDisable() {
  ownComplete_.reset();
  ownSkip_.reset();
  ownClose_.reset();
}

void VANTADManager::setBroker(std::unique_ptr<ADInstance> broker) {
  instance_ = std::move(broker);
  if (!instance_) {
    brokerComplete_ = {};
    brokerSkip_ = {};
    brokerClose_ = {};
    brokerReady_ = {};
    brokerCrossClick_ = {};
    return;
  }
  brokerComplete_ = instance_->OnRewardComplete.subscribe(
      [this](ADInstance* sender, const AdEventArgs& args) { HandleAdRewarded(sender, args); });
  brokerSkip_ = instance_->OnRewardSkip.subscribe(
      [this](ADInstance* sender, const AdEventArgs& args) { HandleRewardSkip(sender, args); });
  brokerClose_ = instance_->OnRewardClose.subscribe(
      [this](ADInstance* sender, const AdEventArgs& args) { HandleRewardClose(sender, args); });
  brokerReady_ = instance_->OnRewardReady.subscribe(
      [this](ADInstance* sender, const AdEventArgs& args) { HandleRewardReady(sender, args); });
  brokerCrossClick_ = instance_->OnCrossPromoClick.subscribe(
      [this](ADInstance* sender, const AdEventArgs& args) { HandleCrossPromoClick(sender, args); });
}

bool VANTADManager::IsRewardReady(std::string_view position, std::string_view gameType) {
  if (!instance_) return false;
  const bool ready = instance_->IsRewardReady(REWARD_DEFAULT);
  // The mute position still gets the broker's real answer; only the event is left out.
  if (position != kMutePosition) logAdEvent(REWARD_DEFAULT, position, "is_ready", gameType, ready);
  return ready;
}

bool VANTADManager::IsCrossPromoReady(std::string_view position, std::string_view gameType) {
  if (!instance_) return false;
  const bool ready = instance_->IsCrossPromoReady();
  logAdEvent(CROSS_PROMO, position, "is_ready", gameType, ready);
  return ready;
}

void VANTADManager::ShowReward(std::string_view position, RewardCallback callback, std::string_view gameType) {
  // The callback and the cleared flag are in place before the show, so a report raised during that
  // call finds them, and an earlier video's completion cannot count for this one.
  rewardCallBack_ = std::move(callback);
  rewardComplete_ = false;
  ShowReward(position, gameType);
}

void VANTADManager::ShowReward(std::string_view position, std::string_view gameType) {
  // This question goes straight to the broker, so it adds no "is_ready" event; only the show is
  // reported.
  if (!instance_ || !instance_->IsRewardReady(REWARD_DEFAULT)) return;
  currentPosition = std::string(position);
  // Logged before the show, so the state text it carries is the one from before the video starts.
  logAdEvent(REWARD_DEFAULT, position, "show", gameType, true);
  instance_->ShowReward(REWARD_DEFAULT);
}

void VANTADManager::ShowCrossPromo(eng::UiRect& container, std::string_view position, std::string_view gameType) {
  if (!instance_) return;
  // No readiness is passed, so logAdEvent asks the broker itself; the panel is requested whatever
  // the answer.
  logAdEvent(CROSS_PROMO, position, "show", gameType);
  instance_->ShowCrossPromo(container);
}

void VANTADManager::LoadReward() {
  if (instance_) instance_->LoadReward(REWARD_DEFAULT);
}

void VANTADManager::HandleRewardClose(ADInstance* sender, const AdEventArgs& args) {
  // The next video is asked for before the close is passed on, so listeners run with that request
  // already made.
  LoadReward();
  OnRewardClose.raise(sender, args);
}

void VANTADManager::HandleCrossPromoClick(ADInstance* sender, const AdEventArgs& args) {
  logAdEvent(CROSS_PROMO, "crosspromo", "click", "default");
  OnCrossPromoClick.raise(sender, args);
}

std::string VANTADManager::getAdState(std::string_view scense) const {
  return instance_ ? instance_->SceneState(scense) : std::string("unkown");
}

// ready is the broker's readiness when the caller has just asked it: the
// broker is asked once per trigger, since a query re-arms its reports.
void VANTADManager::logAdEvent(std::string_view adtype, std::string_view position, std::string_view eventType,
                               std::string_view gameType, std::optional<bool> ready) {
  StatisticsController* stats = StatisticsController::Instance();
  if (!stats) return;
  // Any ad type other than REWARD_DEFAULT counts as cross promotion, both in the label and in the
  // readiness question below.
  const bool reward = adtype == REWARD_DEFAULT;
  // Without a world or a NetworkUtils the pointer is null and the network state is sent as
  // "unknow".
  const NetworkUtils* network = world() ? services().find<NetworkUtils>() : nullptr;
  EventParams params;
  params.add("netstate", network ? network->GetNetstate() : std::string("unknow"))
      .add("position", position)
      .add("reason", getAdState(adtype))
      .add("game_type", gameType)
      .add("event_type", eventType);
  if (eventType == "show" && StageCallee) params.add("stage", StageCallee());
  params.add("ad_type", reward ? "reward" : "cross_promo");
  // Gives ready a value in every case, as the next line reads it unchecked: false without a
  // broker, otherwise the broker's answer for this ad type.
  if (!ready) ready = instance_ && (reward ? instance_->IsRewardReady(REWARD_DEFAULT) : instance_->IsCrossPromoReady());
  params.add("ready", *ready);
  stats->LogEventWithParam("vant_ad_event", params);
}

void VANTADManager::HideCrossPromo() {
  if (instance_) instance_->HideCrossPromo();
}

// Completion only sets the flag and the answer waits for the close: complete then close answers
// true, a close alone answers false.
void VANTADManager::onRewardCompleteHandler() { rewardComplete_ = true; }

// A skip answers false at once, without waiting for a close.
void VANTADManager::onRewardSkipHandler() {
  rewardComplete_ = false;
  answer(false);
}

// The flag is cleared before the answer, so a callback that starts the next
// video starts it from a clean state.
void VANTADManager::onRewardCloseHandler() {
  const bool earned = rewardComplete_;
  rewardComplete_ = false;
  answer(earned);
}

void VANTADManager::answer(bool rewarded) {
  if (!rewardCallBack_) return;
  RewardCallback callback = std::move(rewardCallBack_);
  // A moved-from std::function has an unspecified value, so it is emptied by hand; the test above
  // and rewardCallbackPending rely on that.
  rewardCallBack_ = nullptr;
  callback(rewarded);
}

}  // namespace glyph
