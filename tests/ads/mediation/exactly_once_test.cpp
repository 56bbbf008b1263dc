// The exactly-once rule under random unit behaviour: many shows at once, on
// units that report in random orders, twice, late, from other threads or
// never, while the main thread handles what has arrived. Every result
// callback runs once, on the main thread, with the right value, and none
// runs after the library is torn down. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "tests/ads/mediation/mediation_fixture.h"

namespace glyph {
namespace {

using testing::cfgJson;
using testing::FakeUnit;
using testing::groupJson;
using testing::unitJson;

enum class Report { Reward, Close, Error, Impression, Click };

struct Script {
  std::vector<Report> reports;
  bool fromOtherThread = true;

  // True when a reward comes before the show's end; a script without an end
  // runs into the show time-out after all its reports have arrived.
  bool rewarded() const {
    for (Report r : reports) {
      if (r == Report::Reward) return true;
      if (r == Report::Close || r == Report::Error) return false;
    }
    return false;
  }
};

class ExactlyOnceTest : public testing::MediationFixture {
 public:
  static constexpr int kScenes = 8;
  static constexpr double kShowTimeOut = 50;

  std::string sceneName(int i) { return "s" + std::to_string(i); }
  std::string code(int i) { return "u" + std::to_string(i); }

  void deployAll() {
    nlohmann::json scenes = nlohmann::json::object();
    for (int i = 0; i < kScenes; ++i) {
      scenes[sceneName(i)] = {{"showTimeoutSec", kShowTimeOut},
                              {"loadTimeoutSec", 1000},
                              {"backoff", {{"firstSec", 0}}},
                              {"groups", {groupJson({unitJson(code(i))})}}};
    }
    deploy(nlohmann::json{{"scenes", scenes}});
    for (int i = 0; i < kScenes; ++i) ADTrader::inst.Load(sceneName(i));
  }

  // Fills each scene's current unit until every scene is ready.
  void makeAllReady() {
    for (int i = 0; i < kScenes; ++i) {
      for (int tries = 0; tries < 5 && !ADTrader::inst.IsAvaiable(sceneName(i)); ++tries) {
        if (!unit(code(i)).loading()) advance(0);
        unit(code(i)).OnLoaded();
        drain();
      }
      ASSERT_TRUE(ADTrader::inst.IsAvaiable(sceneName(i))) << sceneName(i) << ": " << state(sceneName(i));
    }
  }

  static void deliver(FakeUnit& unit, Report report) {
    switch (report) {
      case Report::Reward:
        unit.OnVideoReward();
        break;
      case Report::Close:
        unit.OnClose();
        break;
      case Report::Error:
        unit.OnError("show-VideoError");
        break;
      case Report::Impression:
        unit.OnImpression();
        break;
      case Report::Click:
        unit.OnClick();
        break;
    }
  }
};

TEST_F(ExactlyOnceTest, EveryShowIsAnsweredOnceWithTheRightValue) {
  const unsigned seed = ::testing::UnitTest::GetInstance()->random_seed() + 20241226u;
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::thread::id mainThread = std::this_thread::get_id();

  struct Show {
    int answers = 0;
    bool value = false;
    bool expected = false;
    bool offMainThread = false;
  };
  std::vector<Show> shows;
  shows.reserve(4000);
  deployAll();
  constexpr int kRounds = 300;
  for (int round = 0; round < kRounds; ++round) {
    makeAllReady();
    if (HasFatalFailure()) return;
    const bool tearDownMidway = random() % 10 == 0;

    std::vector<std::pair<FakeUnit*, Script>> scripts;
    const std::size_t firstShow = shows.size();
    for (int i = 0; i < kScenes; ++i) {
      Script script;
      const int length = static_cast<int>(random() % 6);
      for (int k = 0; k < length; ++k) script.reports.push_back(static_cast<Report>(random() % 5));
      script.fromOtherThread = random() % 4 != 0;
      const std::size_t id = shows.size();
      shows.push_back({});
      shows[id].expected = tearDownMidway ? false : script.rewarded();
      FakeUnit* shown = &unit(code(i));
      ADTrader::inst.Show(sceneName(i), [&shows, id, mainThread](bool rewarded) {
        ++shows[id].answers;
        shows[id].value = rewarded;
        shows[id].offMainThread = std::this_thread::get_id() != mainThread;
      });
      ASSERT_LE(shown->showCalls, shown->loadCalls) << "every show has a load of its own";
      scripts.emplace_back(shown, std::move(script));
    }

    // The networks report while the main thread takes in what has arrived.
    std::atomic<int> running{0};
    std::vector<std::thread> networks;
    for (auto& [shown, script] : scripts) {
      if (!script.fromOtherThread) continue;
      ++running;
      networks.emplace_back([&running, shown = shown, reports = script.reports, s = random()] {
        std::mt19937 jitter(s);
        for (Report r : reports) {
          if (jitter() % 2) std::this_thread::yield();
          deliver(*shown, r);
        }
        --running;
      });
    }
    for (auto& [shown, script] : scripts) {
      if (script.fromOtherThread) continue;
      for (Report r : script.reports) deliver(*shown, r);
    }
    if (!tearDownMidway) {
      while (running.load() > 0) drain();
    }
    for (std::thread& t : networks) t.join();

    if (tearDownMidway) {
      // Reports are still queued when the library goes.
      ADTrader::inst.Teardown();
      for (std::size_t id = firstShow; id < shows.size(); ++id) {
        ASSERT_EQ(shows[id].answers, 1) << "show " << id << " not answered by the teardown";
      }
      drain();
      advance(kShowTimeOut + 1);
      for (std::size_t id = firstShow; id < shows.size(); ++id) {
        EXPECT_EQ(shows[id].answers, 1) << "show " << id << " answered after the teardown";
        EXPECT_FALSE(shows[id].value);
      }
      deployAll();
      continue;
    }
    drain();
    advance(kShowTimeOut + 1);  // shows that never end time out
    advance(0);
    for (std::size_t id = firstShow; id < shows.size(); ++id) {
      const Show& show = shows[id];
      ASSERT_EQ(show.answers, 1) << "round " << round << ", show " << id;
      ASSERT_EQ(show.value, show.expected) << "round " << round << ", show " << id;
      ASSERT_FALSE(show.offMainThread);
    }
  }
  ADTrader::inst.Teardown();
  drain();
  advance(kShowTimeOut + 1);
  for (const Show& show : shows) ASSERT_EQ(show.answers, 1);
}

}  // namespace
}  // namespace glyph
