#include "ads/vantad_manager.h"

#include "infra/main_thread_dispatcher.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace glyph {

VANTADManager::~VANTADManager() {
  if (Instance == this) Instance = nullptr;
}

void VANTADManager::awake() {
  if (!Instance) Instance = this;
  if (Instance == this && !object().parent()) world()->keepAcrossScenes(object());
  // Brokers bring their answers back to the main thread through it.
  MainThreadDispatcher::Instance(*world());
}

void VANTADManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void VANTADManager::onEnable() {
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

bool VANTADManager::IsRewardReady(std::string_view, std::string_view) {
  return instance_ && instance_->IsRewardReady(REWARD_DEFAULT);
}

bool VANTADManager::IsCrossPromoReady(std::string_view, std::string_view) {
  return instance_ && instance_->IsCrossPromoReady();
}

void VANTADManager::ShowReward(std::string_view position, RewardCallback callback, std::string_view gameType) {
  rewardCallBack_ = std::move(callback);
  rewardComplete_ = false;
  ShowReward(position, gameType);
}

void VANTADManager::ShowReward(std::string_view position, std::string_view) {
  if (!instance_ || !instance_->IsRewardReady(REWARD_DEFAULT)) return;
  currentPosition = std::string(position);
  instance_->ShowReward(REWARD_DEFAULT);
}

void VANTADManager::ShowCrossPromo(eng::UiRect& container, std::string_view, std::string_view) {
  if (instance_) instance_->ShowCrossPromo(container);
}

void VANTADManager::HideCrossPromo() {
  if (instance_) instance_->HideCrossPromo();
}

void VANTADManager::onRewardCompleteHandler() { rewardComplete_ = true; }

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
  rewardCallBack_ = nullptr;
  callback(rewarded);
}

}  // namespace glyph
