/*
 * Drives the ad facade with a scripted broker and checks how a reward callback is kept, replaced
 * and answered. ShowReward stores the callback and passes the request on when the broker is ready;
 * the broker's later skip or close report then answers it, and an answered callback is not called
 * again. Other tests cover the forwarding of reports and of the cross-promotion panel, the
 * lifetime of the shared Instance pointer, the defaults of the broker base class and the
 * subscriptions of AdEvent.
 */
#include "ads/vantad_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/engine.h"
#include "platform/ui/ui_rect.h"
#include "tests/ads/scripted_broker.h"

namespace glyph::testing {
namespace {

eng::EngineOptions headless() { return eng::EngineOptions::quiet(GLYPH_ASSET_DIR); }

// The engine's world owns the facade and the container, so the fixture holds plain pointers to
// them. They are made in the constructor body, after the engine member exists.
class Facade : public ::testing::Test {
 protected:
  Facade() {
    ads = &engine.world().create("ads").add<VANTADManager>();
    container = &engine.world().create("panel").add<eng::UiRect>();
  }
  // The reference is taken before the pointer is moved into the facade, which owns the broker from
  // then on. Tests use it to play the broker's part.
  ScriptedBroker& giveBroker() {
    auto owned = std::make_unique<ScriptedBroker>();
    ScriptedBroker& b = *owned;
    ads->setBroker(std::move(owned));
    return b;
  }
  // Adds one entry to answers per call, so comparing the whole vector checks the value and also
  // that there was exactly one answer.
  VANTADManager::RewardCallback recorder() {
    return [this](bool rewarded) { answers.push_back(rewarded); };
  }

  eng::Engine engine{headless()};
  VANTADManager* ads = nullptr;
  eng::UiRect* container = nullptr;
  std::vector<bool> answers;
};

TEST_F(Facade, WithoutABrokerNothingIsReadyAndTheCallbackWaits) {
  EXPECT_EQ(VANTADManager::Instance, ads);
  EXPECT_FALSE(ads->IsRewardReady("hint", "glyphcrown"));
  EXPECT_FALSE(ads->IsRewardReady("mute", "glyphcrown"));
  EXPECT_FALSE(ads->IsCrossPromoReady("game_finish", "default"));
  ads->ShowCrossPromo(*container, "game_finish", "default");
  ads->HideCrossPromo();
  // With no broker the request is not shown and currentPosition stays empty, yet the callback is
  // stored and survives the later setBroker.
  ads->ShowReward("hint", recorder(), "glyphquiz");
  EXPECT_TRUE(ads->rewardCallbackPending());
  EXPECT_TRUE(ads->currentPosition.empty());

  // The pending callback is answered by the first video that ends once a broker is there.
  ScriptedBroker& broker = giveBroker();
  broker.endVideo(true);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(Facade, AnEarnedVideoAnswersTrueOnceAtItsClose) {
  ScriptedBroker& broker = giveBroker();
  broker.rewardReady = true;
  EXPECT_TRUE(ads->IsRewardReady("mute", "glyphcrown")) << "the silent position answers like any other";
  ads->ShowReward("hint", recorder(), "glyphquiz");
  // The broker is asked for its own scene name, "main_reward", while the facade remembers the
  // caller's position, "hint".
  EXPECT_EQ(broker.shownRewards, std::vector<std::string>{"main_reward"});
  EXPECT_EQ(ads->currentPosition, "hint");
  broker.complete();
  EXPECT_TRUE(answers.empty()) << "the reward alone does not answer";
  broker.close();
  // A repeated close finds no callback left, so answers keeps its single entry.
  broker.close();
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(Facade, AVideoClosedEarlyAnswersFalseOnceAtTheSkip) {
  ScriptedBroker& broker = giveBroker();
  broker.rewardReady = true;
  ads->ShowReward("special_level", recorder(), "glyphquiz");
  broker.skip();
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The skip has already used up the callback, so the close that follows must not add a second
  // answer.
  broker.close();
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(Facade, ASecondShowDropsTheFirstCallbackUnanswered) {
  ScriptedBroker& broker = giveBroker();
  broker.rewardReady = true;
  bool firstCalled = false;
  ads->ShowReward(
      "hint", [&](bool) { firstCalled = true; }, "glyphquiz");
  // Replaces the stored callback before the first video has reported. The earlier caller gets
  // neither true nor false.
  ads->ShowReward("IA_boost", recorder(), "glyphquiz");
  broker.endVideo(true);
  EXPECT_FALSE(firstCalled);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(ads->currentPosition, "IA_boost");
}

TEST_F(Facade, NotReadyShowsNothingAndTheNextVideoAnswers) {
  ScriptedBroker& broker = giveBroker();
  ads->ShowReward("hint", recorder(), "glyphquiz");
  EXPECT_TRUE(broker.shownRewards.empty());
  EXPECT_TRUE(ads->rewardCallbackPending());
  broker.rewardReady = true;
  ads->ShowReward("mute", "glyphcrown");  // a show without a callback keeps the pending one
  // The video shown was asked for by "mute", but its skip answers the callback left over from
  // "hint".
  broker.endVideo(false);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(ads->rewardCallbackPending());
}

TEST_F(Facade, PassesTheBrokersReportsAndCrossPromotionOn) {
  ScriptedBroker& broker = giveBroker();
  std::vector<std::string> heard;
  // The handles a and b must stay in scope, because a subscription ends when its handle is
  // destroyed.
  auto a = ads->OnRewardReady.subscribe([&](ADInstance* sender, const AdEventArgs&) {
    EXPECT_EQ(sender, &broker);
    heard.push_back("ready");
  });
  auto b = ads->OnRewardClose.subscribe([&](ADInstance*, const AdEventArgs&) { heard.push_back("close"); });
  broker.loaded();
  broker.endVideo(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"ready", "close"}));

  broker.crossReady = true;
  EXPECT_TRUE(ads->IsCrossPromoReady("game_finish", "default"));
  // Only the container reaches the broker; its interface has no parameter for the position or the
  // style.
  ads->ShowCrossPromo(*container, "game_finish", "default");
  ads->HideCrossPromo();
  EXPECT_EQ(broker.crossShownIn, std::vector<eng::UiRect*>{container});
  EXPECT_EQ(broker.crossHides, 1);
}

TEST_F(Facade, TheFirstFacadeKeepsTheInstanceUntilItIsDestroyed) {
  auto& second = engine.world().create("second").add<VANTADManager>();
  EXPECT_EQ(VANTADManager::Instance, ads);
  ads->object().destroy();
  // The object goes when the frame runs, so Instance is read only after it. From here on ads must
  // not be dereferenced.
  engine.frame(0.1f);
  EXPECT_EQ(VANTADManager::Instance, nullptr) << "a later facade does not take over";
  EXPECT_FALSE(second.destroyed());
}

// ADInstance can be used without overriding anything: its queries answer not ready, and its show,
// load and hide calls simply return.
TEST(ADInstance, TheBaseAnswersNotReady) {
  ADInstance base;
  eng::SceneObject root("root");
  base.InitAd(root);
  EXPECT_FALSE(base.IsRewardReady("main_reward"));
  EXPECT_FALSE(base.IsCrossPromoReady());
  EXPECT_EQ(base.SceneState("main_reward"), "unkown");
  base.ShowReward("main_reward");
  base.LoadReward("main_reward");
  base.HideCrossPromo();
}

TEST(AdEvent, ASubscriptionEndsWithItsHandle) {
  AdEvent event;
  int calls = 0;
  {
    auto sub = event.subscribe([&](ADInstance*, const AdEventArgs&) { ++calls; });
    event.raise(nullptr);
    EXPECT_EQ(event.subscriberCount(), 1u);
  }
  event.raise(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.subscriberCount(), 0u);

  // A handler that drops another one during a raise keeps it from being called.
  AdEvent::Subscription second;
  auto first = event.subscribe([&](ADInstance*, const AdEventArgs&) { second.reset(); });
  second = event.subscribe([&](ADInstance*, const AdEventArgs&) { ++calls; });
  event.raise(nullptr);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace glyph::testing
