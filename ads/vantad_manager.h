// The ad facade: the only door through which the game reaches advertising.
// It answers whether a rewarded video or the cross-promotion panel is ready,
// shows them, and answers a rewarded video's result callback exactly once.
// Its first start in a process makes the game's broker (BriskoBroker),
// asks for a first rewarded video and probes the network once; until then
// every query answers false and every show and hide does nothing. Every
// readiness query, show and click is reported as one "vant_ad_event". One
// per process, reached through Instance.
//
//   if (ads->IsRewardReady("hint", "glyphcrown"))
//     ads->ShowReward("hint", [](bool earned) { ... }, "glyphquiz");
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ad_event.h"
#include "ads/ad_instance.h"
#include "platform/scene/component.h"

namespace eng {
class UiRect;
}

namespace glyph {

class VANTADManager : public eng::ComponentOf<VANTADManager> {
 public:
  // Ad scene names shared with the broker.
  static constexpr std::string_view REWARD_DEFAULT = "main_reward";
  static constexpr std::string_view CROSS_PROMO = "cross_promo";
  // The silent position: its readiness queries are not reported.
  static constexpr std::string_view kMutePosition = "mute";

  using RewardCallback = std::function<void(bool rewarded)>;

  VANTADManager() = default;
  // A copy carries no broker and no pending callback.
  VANTADManager(const VANTADManager& other) : ComponentOf(other) {}
  ~VANTADManager() override;

  // The facade that woke up first; null again once it is destroyed.
  inline static VANTADManager* Instance = nullptr;

  // Position of the last rewarded video actually shown.
  std::string currentPosition;
  // Optional: the stage number reported with each "show" event.
  std::function<int()> StageCallee;
  // Set when the broker has been made; the broker is made once per process
  // (once per game: the facade that made it clears it when it goes).
  inline static bool inited = false;

  // Passed on from the broker, with its sender.
  AdEvent OnRewardClose;
  AdEvent OnRewardComplete;
  AdEvent OnRewardSkip;
  AdEvent OnRewardReady;
  AdEvent OnCrossPromoClick;

  bool IsRewardReady(std::string_view position, std::string_view gameType);
  bool IsCrossPromoReady(std::string_view position, std::string_view gameType);
  // Makes callback the pending result callback, dropping any earlier one
  // unanswered, and shows a video if one is ready. The callback is answered
  // once, by the next rewarded video that ends: true after the close of a
  // video that earned its reward, false at the skip of one closed early.
  // With no video ready it stays pending.
  void ShowReward(std::string_view position, RewardCallback callback, std::string_view gameType);
  void ShowReward(std::string_view position, std::string_view gameType);
  void ShowCrossPromo(eng::UiRect& container, std::string_view position, std::string_view gameType);
  void HideCrossPromo();
  // Asks the broker for the next rewarded video.
  void LoadReward();

  // Hands the facade its broker (replacing any earlier one) and listens to
  // its reports. The facade owns it from now on. The first start makes the
  // game's own when none was given.
  void setBroker(std::unique_ptr<ADInstance> broker);
  ADInstance* broker() const { return instance_.get(); }
  bool rewardCallbackPending() const { return static_cast<bool>(rewardCallBack_); }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void HandleRewardReady(ADInstance* sender, const AdEventArgs& args) { OnRewardReady.raise(sender, args); }
  void HandleAdRewarded(ADInstance* sender, const AdEventArgs& args) { OnRewardComplete.raise(sender, args); }
  void HandleRewardSkip(ADInstance* sender, const AdEventArgs& args) { OnRewardSkip.raise(sender, args); }
  void HandleRewardClose(ADInstance* sender, const AdEventArgs& args);
  void HandleCrossPromoClick(ADInstance* sender, const AdEventArgs& args);

  void firstStart();
  void logAdEvent(std::string_view adtype, std::string_view position, std::string_view eventType,
                  std::string_view gameType, std::optional<bool> ready = std::nullopt);
  std::string getAdState(std::string_view scense) const;

  // The reward result, heard on the facade's own events while it is enabled.
  void onRewardCompleteHandler();
  void onRewardSkipHandler();
  void onRewardCloseHandler();
  // Takes the pending callback out before calling it, so it is answered
  // once even if it registers a new one.
  void answer(bool rewarded);

  std::unique_ptr<ADInstance> instance_;
  RewardCallback rewardCallBack_;
  bool rewardComplete_ = false;
  AdEvent::Subscription brokerComplete_, brokerSkip_, brokerClose_, brokerReady_, brokerCrossClick_;
  AdEvent::Subscription ownComplete_, ownSkip_, ownClose_;
};

}  // namespace glyph
