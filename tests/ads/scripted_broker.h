// A broker whose rewarded videos and cross-promotion panel the test drives
// by hand: it says whether a video is ready, records what is shown, and ends
// the video being shown as earned or skipped, reporting the way a real
// broker does (complete then close, or skip then close).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_instance.h"

namespace glyph::testing {

class ScriptedBroker : public ADInstance {
 public:
  bool rewardReady = false;
  bool crossReady = false;
  std::vector<std::string> rewardQueries;  // scene of each IsRewardReady
  std::vector<std::string> shownRewards;   // scene of each ShowReward
  std::vector<eng::UiRect*> crossShownIn;
  int crossHides = 0;
  int inits = 0;
  std::vector<std::string> loads;  // scene of each LoadReward

  void InitAd(eng::SceneObject&) override { ++inits; }
  void LoadReward(std::string_view scene) override { loads.emplace_back(scene); }
  bool IsRewardReady(std::string_view scene) override {
    rewardQueries.emplace_back(scene);
    return rewardReady;
  }
  bool IsCrossPromoReady() override { return crossReady; }
  void ShowReward(std::string_view scene) override { shownRewards.emplace_back(scene); }
  void ShowCrossPromo(eng::UiRect& container) override { crossShownIn.push_back(&container); }
  void HideCrossPromo() override { ++crossHides; }

  // The three reports one at a time, for tests that look in between.
  void complete() { HandleAdRewarded(this, {}); }
  void skip() { HandleRewardSkip(this, {}); }
  void close() { HandleRewardClose(this, {}); }
  void loaded() { HandleRewardReady(this, {}); }
  void crossClick() { HandleCrossPromoClick(this, {}); }
  // The video being shown ends.
  void endVideo(bool earned) {
    if (earned)
      complete();
    else
      skip();
    close();
  }
};

}  // namespace glyph::testing
