// The ad library under a large configuration: 50 scenes of 20 units each (four
// groups of five, mixed channels, weighted and by priority).
//
// IsAvaiable and SceneState are asked every frame by the game for several
// scenes, so one call should cost below 0.1% of a 60 Hz frame; each reports
// the time per call and its share of the 16.67 ms budget, and fails at the
// limit. Deploy runs once at start-up; it should cost at most three times
// parsing the same text with nlohmann-json alone. Both are timed side by side
// in the same iterations, so a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/mediation/ad_trader.h"
#include "ads/mediation/ad_unit_base.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"
#include "platform/base/log.h"
#include "platform/store/memory_store.h"

namespace {

using namespace glyph;

constexpr int kScenes = 50;
constexpr int kUnitsPerScene = 20;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr double kFrameShareLimit = 0.001;
constexpr double kDeployRatioLimit = 3.0;
// The first, one-iteration run sizes the benchmark; no verdict on it.
constexpr int kJudgedIterations = 100;

class BenchUnit final : public ADUnitBase {};

class BenchPlatform final : public ADPlatform {
 public:
  std::unique_ptr<ADUnitBase> GenUnit(const ADUnitInfo& info) override {
    auto unit = std::make_unique<BenchUnit>();
    unit->InitUint(info);
    made.push_back(unit.get());
    return unit;
  }
  void InitMobs(AD_CHANNEL) override {}
  void Init(const AdCfg&) override {}
  bool HasInited(AD_CHANNEL) const override { return true; }

  std::vector<ADUnitBase*> made;  // owned by the library
};

std::string sceneName(int s) { return "scene_" + std::to_string(s); }

std::string bigConfig() {
  const char* channels[] = {"google", "facebook", "ttads", "engineads"};
  nlohmann::json scenes = nlohmann::json::object();
  for (int s = 0; s < kScenes; ++s) {
    nlohmann::json groups = nlohmann::json::array();
    for (int g = 0; g < 4; ++g) {
      nlohmann::json units = nlohmann::json::array();
      for (int u = 0; u < kUnitsPerScene / 4; ++u) {
        const int n = g * 5 + u;
        units.push_back({{"channel", channels[n % 4]},
                         {"key", "ca-app-pub-3940256099942544/" + std::to_string(1000000 + s * 100 + n)},
                         {"code", "s" + std::to_string(s) + "_reward_" + std::to_string(n)},
                         {"priority", 10 - u},
                         {"weight", 1 + u}});
      }
      groups.push_back(
          {{"name", "tier" + std::to_string(g)}, {"order", g % 2 ? "weight" : "priority"}, {"units", units}});
    }
    scenes[sceneName(s)] = {{"adType", "video"},
                            {"keepLoaded", 2},
                            {"loadTimeoutSec", 30},
                            {"backoff", {{"firstSec", 5}, {"factor", 2}, {"capSec", 300}}},
                            {"cooldownSec", s % 3 == 0 ? 30 : 0},
                            {"dailyCap", s % 5 == 0 ? 20 : 0},
                            {"countries", {{"deny", {"XX", "YY"}}}},
                            {"groups", groups}};
  }
  return nlohmann::json{
      {"engineAdsApp", "1234567"}, {"ttadApp", "5001234"}, {"fbBannerAutoRefreshSec", 40}, {"scenes", scenes}}
      .dump(2);
}

// The library as the game has it: deployed, every scene loading, and some
// units filled, so the scenes are in a mix of states.
struct Library {
  Library() {
    log.setEchoToStderr(false);
    DebugUtils::SetLog(&log);
    ADTrader::inst.Teardown();
    ADUtil::Reset();
    auto bench = std::make_unique<BenchPlatform>();
    platform = bench.get();
    ADUtil::platform = std::move(bench);
    ADUtil::store = &store;
    ADUtil::Init(nullptr, 1080, 1920, 420, nullptr, nullptr, nullptr, "FI", 160, false);
  }
  ~Library() {
    ADTrader::inst.Teardown();
    ADUtil::Reset();
    DebugUtils::SetLog(nullptr);
  }
  void deployAndLoad(const std::string& text) {
    platform->made.clear();
    ADTrader::inst.Deploy(text);
    for (int s = 0; s < kScenes; ++s) ADTrader::inst.Load(sceneName(s));
    // Without a main-thread queue the reports take effect at once.
    for (std::size_t i = 0; i < platform->made.size(); i += 7) {
      if (platform->made[i]->loading()) platform->made[i]->OnLoaded();
    }
  }

  eng::Log log;
  eng::MemoryStore store;
  BenchPlatform* platform = nullptr;
};

void judgeFrameShare(benchmark::State& state, std::chrono::steady_clock::time_point start, int callsPerIteration) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perCall = seconds / static_cast<double>(state.iterations()) / callsPerIteration;
  const double share = perCall / kFrameBudgetSeconds;
  state.counters["call_ns"] = perCall * 1e9;
  state.counters["frame_share_pct"] = share * 100;
  if (state.iterations() >= kJudgedIterations && share >= kFrameShareLimit)
    state.SkipWithError(("one call takes " + std::to_string(share * 100) + "% of a frame").c_str());
}

void BM_IsAvaiable(benchmark::State& state) {
  Library library;
  library.deployAndLoad(bigConfig());
  std::vector<std::string> names;
  for (int s = 0; s < kScenes; ++s) names.push_back(sceneName(s));
  int ready = 0;
  for (const std::string& n : names) ready += ADTrader::inst.IsAvaiable(n);
  state.counters["ready_scenes"] = ready;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const std::string& n : names) benchmark::DoNotOptimize(ADTrader::inst.IsAvaiable(n));
  }
  judgeFrameShare(state, start, kScenes);
}

void BM_SceneState(benchmark::State& state) {
  Library library;
  library.deployAndLoad(bigConfig());
  std::vector<std::string> names;
  for (int s = 0; s < kScenes; ++s) names.push_back(sceneName(s));
  names.push_back("not_a_scene");
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const std::string& n : names) benchmark::DoNotOptimize(ADTrader::inst.SceneState(n));
  }
  judgeFrameShare(state, start, static_cast<int>(names.size()));
}

void BM_DeployAgainstParseAlone(benchmark::State& state) {
  Library library;
  const std::string text = bigConfig();
  double parseSeconds = 0;
  double deploySeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    nlohmann::json parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
    auto t1 = std::chrono::steady_clock::now();
    ADTrader::inst.Deploy(text);
    auto t2 = std::chrono::steady_clock::now();
    parseSeconds += std::chrono::duration<double>(t1 - t0).count();
    deploySeconds += std::chrono::duration<double>(t2 - t1).count();
    state.PauseTiming();
    ADTrader::inst.Teardown();  // the earlier deployment's units go outside the measure
    state.ResumeTiming();
  }
  const double ratio = deploySeconds / parseSeconds;
  state.counters["parse_ms"] = parseSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["deploy_ms"] = deploySeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["deploy_over_parse"] = ratio;
  state.counters["text_kb"] = static_cast<double>(text.size()) / 1024.0;
  if (state.iterations() >= 5 && ratio > kDeployRatioLimit)
    state.SkipWithError(("Deploy takes " + std::to_string(ratio) + " times the parse alone").c_str());
}

BENCHMARK(BM_IsAvaiable);
BENCHMARK(BM_SceneState);
BENCHMARK(BM_DeployAgainstParseAlone)->Unit(benchmark::kMillisecond);

}  // namespace
