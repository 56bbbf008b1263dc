// The game's ad broker: wires the ad mediation library to the event log, the
// network state, the main-thread dispatcher, the screen and the ad network
// adapters, deploys the ad configuration "Json/cfg/AdCfg", and turns the
// facade's requests about ad scenes into calls on the library's ADTrader.
// Cross-promotion goes to its own view instead. Made and initialised once
// per process by the ad facade.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/ad_instance.h"
#include "ads/mediation/ad_data_record.h"

namespace eng {
class World;
}

namespace glyph {

class ADPlatform;
class CrossPromoView;
class INativeWrapper;

class BriskoBroker : public ADInstance {
 public:
  // The ad configuration among the packaged resources.
  static constexpr std::string_view kAdCfgPath = "Json/cfg/AdCfg";
  static constexpr std::string_view kNativeScene = "native";
  static constexpr std::string_view kBannerScene = "banner";
  static constexpr int kStandDpi = 160;

  // Makes the network adapters' platform; the game's own unless a test
  // hands another.
  using PlatformFactory = std::function<std::unique_ptr<ADPlatform>()>;

  BriskoBroker();
  explicit BriskoBroker(PlatformFactory platform);
  ~BriskoBroker() override;

  void InitAd(eng::SceneObject& root) override;
  bool IsNativeReady(std::string_view scense) override;
  bool IsRewardReady(std::string_view scense) override;
  bool IsInterReady(std::string_view scense) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool IsCrossPromoReady() override;
  void ShowCrossPromo(eng::UiRect& container) override;
  void HideCrossPromo() override;
  void ShowReward(std::string_view scense) override;
  void ShowInter(std::string_view scense) override;
  void ShowNative(eng::SceneObject& adTemplate) override;
  void HideNative() override;
  std::string SceneState(std::string_view scense) override;
  void LoadInter(std::string_view scense) override;
  void LoadNative(std::string_view scense) override;
  void LoadReward(std::string_view scense) override;

  // Last known rewarded-video availability; guards the "reward ready" report.
  bool isRewardReady = false;
  // The scene of the last rewarded-video query that answered false.
  std::string rewardName;
  std::shared_ptr<INativeWrapper> _nativeWrapper;
  eng::SceneObject* NativeTemplate = nullptr;

  // The library's unit events, as it reports them (see AdDataRecord).
  void CollectAdData(const AdDataRecord& record);
  void OnVideoReward(bool isReward);

 private:
  std::string ReadAdCfg() const;
  void DeployAd();
  bool IsSceneReady(std::string_view scense) const;
  void InitNativeAd(eng::SceneObject& adTemplate);
  void OnShowNative(std::shared_ptr<INativeWrapper> unit);
  void ShowFBNative();
  void HandleInterClose();
  void OnVideoStateChange(bool available);
  void debug(std::string_view text) const;

  PlatformFactory platform_;
  eng::World* world_ = nullptr;
  std::unique_ptr<CrossPromoView> crossPromo_;
  AdEvent::Subscription crossClick_;
  // Library callbacks that outlive the broker find it gone.
  std::shared_ptr<BriskoBroker*> self_ = std::make_shared<BriskoBroker*>(this);
};

}  // namespace glyph
