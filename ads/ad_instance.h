// The face of an ad broker: what the ad facade asks of whatever drives the
// ad networks, in terms of ad scene names ("main_reward") and the
// cross-promotion panel. Every operation answers "not ready" and does
// nothing here, so a facade on this base shows nothing; a real broker
// overrides them and reports back through the events.
#pragma once

#include <string>
#include <string_view>

#include "ads/ad_event.h"

namespace eng {
class SceneObject;
class UiRect;
}  // namespace eng

namespace glyph {

class ADInstance {
 public:
  ADInstance() = default;
  virtual ~ADInstance() = default;
  ADInstance(const ADInstance&) = delete;
  ADInstance& operator=(const ADInstance&) = delete;

  AdEvent OnRewardClose;     // a rewarded video closed, after its complete or skip report
  AdEvent OnRewardComplete;  // the rewarded video being shown earned its reward
  AdEvent OnRewardSkip;      // the rewarded video being shown ended without reward
  AdEvent OnRewardReady;     // a rewarded unit finished loading
  AdEvent OnRewardClick;
  AdEvent OnInterClose;
  AdEvent OnInterClick;
  AdEvent OnCrossPromoClick;

  // root: the scene object that hosts the ad system.
  virtual void InitAd(eng::SceneObject& root);
  virtual bool IsNativeReady(std::string_view scense);
  virtual bool IsRewardReady(std::string_view scense);
  virtual bool IsInterReady(std::string_view scense);
  virtual void ShowBanner();
  virtual void HideBanner();
  virtual bool IsCrossPromoReady();
  // container: the on-screen rectangle that receives the panel.
  virtual void ShowCrossPromo(eng::UiRect& container);
  virtual void HideCrossPromo();
  virtual void ShowReward(std::string_view scense);
  virtual void ShowInter(std::string_view scense);
  // adTemplate: the screen object that hosts a native ad.
  virtual void ShowNative(eng::SceneObject& adTemplate);
  virtual void HideNative();
  // A short state text of the scene, for analytics.
  virtual std::string SceneState(std::string_view scense);
  virtual void LoadInter(std::string_view scense);
  virtual void LoadNative(std::string_view scense);
  virtual void LoadReward(std::string_view scense);

 protected:
  void HandleRewardReady(ADInstance* sender, const AdEventArgs& args) { OnRewardReady.raise(sender, args); }
  void HandleRewardSkip(ADInstance* sender, const AdEventArgs& args) { OnRewardSkip.raise(sender, args); }
  void HandleRewardClose(ADInstance* sender, const AdEventArgs& args) { OnRewardClose.raise(sender, args); }
  void HandleAdRewarded(ADInstance* sender, const AdEventArgs& args) { OnRewardComplete.raise(sender, args); }
  void HandleAdRewardClick(ADInstance* sender, const AdEventArgs& args) { OnRewardClick.raise(sender, args); }
  void HandleAdInterClick(ADInstance* sender, const AdEventArgs& args) { OnInterClick.raise(sender, args); }
  void HandleAdInterClose(ADInstance* sender, const AdEventArgs& args) { OnInterClose.raise(sender, args); }
  // A native ad's click is the network's own business.
  void HandleNativeClick(ADInstance*, const AdEventArgs&) {}
  void HandleCrossPromoClick(ADInstance* sender, const AdEventArgs& args) { OnCrossPromoClick.raise(sender, args); }
};

}  // namespace glyph
