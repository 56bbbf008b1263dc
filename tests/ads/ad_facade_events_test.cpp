// What the ad facade reports as "vant_ad_event", and what its first start does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/vantad_manager.h"
#include "analytics/firebase_manager.h"
#include "analytics/statistics_controller.h"
#include "platform/runtime/engine.h"
#include "platform/ui/ui_rect.h"
#include "tests/ads/scripted_broker.h"

namespace glyph::testing {
namespace {

// Runs the facade in a quiet engine with a real statistics controller, so the tests check the
// events that reach its cache and not just the calls made on the broker.
class FacadeEvents : public ::testing::Test {
 protected:
  FacadeEvents() {
    engine.world().create("events").add<StatisticsController>();
    ads = &engine.world().create("ads").add<VANTADManager>();
    container = &engine.world().create("panel").add<eng::UiRect>();
  }
  // The facade takes ownership of the broker; the returned reference is good only as long as the
  // facade keeps it.
  ScriptedBroker& giveBroker() {
    auto owned = std::make_unique<ScriptedBroker>();
    ScriptedBroker& b = *owned;
    ads->setBroker(std::move(owned));
    return b;
  }
  // Each "vant_ad_event" so far, as name=value texts in order.
  std::vector<std::vector<std::string>> adEvents() const {
    // Without a statistics controller or its firebase part the list is empty.
    std::vector<std::vector<std::string>> out;
    StatisticsController* stats = StatisticsController::Instance();
    if (!stats || !stats->firebase()) return out;
    for (const FireBaseEvent& e : stats->firebase()->cachedEvents()) {
      if (e.eventId != "vant_ad_event") continue;
      std::vector<std::string> params;
      for (const auto& [name, value] : e.attributes) params.push_back(name + "=" + value.text());
      out.push_back(std::move(params));
    }
    return out;
  }
  // Builds one event in the order the facade writes it, because the lists are compared element by
  // element. The stage sits between event_type and ad_type and is left out when empty. The
  // spellings "unknow" and "unkown" are the reported values and must match letter for letter.
  static std::vector<std::string> expected(std::string position, std::string gameType, std::string eventType,
                                           std::string adType, bool ready, std::string stage = {}) {
    std::vector<std::string> p{"netstate=unknow", "position=" + position, "reason=unkown", "game_type=" + gameType,
                               "event_type=" + eventType};
    if (!stage.empty()) p.push_back("stage=" + stage);
    p.push_back("ad_type=" + adType);
    p.push_back(std::string("ready=") + (ready ? "True" : "False"));
    return p;
  }

  // Owns the world in which the objects behind the two pointers below live.
  eng::Engine engine{eng::EngineOptions::quiet(GLYPH_ASSET_DIR)};
  VANTADManager* ads = nullptr;
  eng::UiRect* container = nullptr;
};

TEST_F(FacadeEvents, EachTriggerReportsOnceWithItsParametersInOrder) {
  ScriptedBroker& broker = giveBroker();
  broker.rewardReady = true;
  EXPECT_TRUE(ads->IsRewardReady("hint", "glyphcrown"));
  EXPECT_TRUE(ads->IsRewardReady("mute", "glyphcrown")) << "answers, but is not reported";
  ads->IsCrossPromoReady("game_finish", "default");
  ads->ShowReward(
      "hint", [](bool) {}, "glyphquiz");
  // Set between the two reward shows on purpose: the first show carries no stage, the later ones
  // carry stage=12, and the click has none even though the callback is set by then.
  ads->StageCallee = [] { return 12; };
  ads->ShowReward("special_level", "glyphquiz");
  ads->ShowCrossPromo(*container, "game_finish", "default");  // reported though nothing is ready
  broker.crossClick();
  broker.rewardReady = false;
  ads->ShowReward(
      "IA_boost", [](bool) {}, "glyphquiz");  // not ready: neither shown nor reported

  // Eight triggers leave six events: the "mute" query and the "IA_boost" show are the two missing
  // ones.
  EXPECT_EQ(adEvents(), (std::vector<std::vector<std::string>>{
                            expected("hint", "glyphcrown", "is_ready", "reward", true),
                            expected("game_finish", "default", "is_ready", "cross_promo", false),
                            expected("hint", "glyphquiz", "show", "reward", true),
                            expected("special_level", "glyphquiz", "show", "reward", true, "12"),
                            expected("game_finish", "default", "show", "cross_promo", false, "12"),
                            expected("crosspromo", "default", "click", "cross_promo", false),
                        }));
  // The two shows are "hint" and "special_level"; this confirms that "IA_boost" never reached the
  // broker.
  EXPECT_EQ(broker.shownRewards.size(), 2u);
}

// With no broker set, the same kinds of call that report above must leave the event list empty.
TEST_F(FacadeEvents, WithoutABrokerNothingIsReported) {
  ads->IsRewardReady("hint", "glyphcrown");
  ads->ShowCrossPromo(*container, "game_finish", "default");
  EXPECT_TRUE(adEvents().empty());
}

TEST_F(FacadeEvents, TheFirstStartInitialisesTheBrokerAndAsksForAVideoOnceAndEachCloseReloads) {
  // The flag is static and outlives a single facade, so it is cleared here to get a first start
  // whatever ran earlier in the process.
  VANTADManager::inited = false;
  ScriptedBroker& broker = giveBroker();
  engine.frame(0.1f);
  // The second frame shows that the start work is not repeated.
  engine.frame(0.1f);
  EXPECT_EQ(broker.inits, 1);
  EXPECT_EQ(broker.loads, std::vector<std::string>{"main_reward"});
  EXPECT_TRUE(VANTADManager::inited);

  // A second facade of the same process does none of it.
  engine.world().create("ads copy").add<VANTADManager>();
  // Gives the second facade a frame in which to start; the count of inits must stay at 1.
  engine.frame(0.1f);
  EXPECT_EQ(broker.inits, 1);

  // Closing the video makes the facade ask for the next one, which adds a second "main_reward"
  // load to the one from the start.
  broker.endVideo(false);
  EXPECT_EQ(broker.loads, (std::vector<std::string>{"main_reward", "main_reward"}));
}

}  // namespace
}  // namespace glyph::testing
