// The cost of one analytics event through the whole event log (counters
// check, sampling, the cache lock, parameter conversion and the analytics
// stand-in's own JSON record), against serialising the same event with
// nlohmann-json alone. Both are timed side by side in one run; the Ratio
// benchmark alternates them and reports how many times dearer the pipeline is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "analytics/statistics_controller.h"
#include "infra/main_thread_dispatcher.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/sim/recording_analytics.h"
#include "platform/store/memory_store.h"
#include "platform/time/clock.h"
#include "platform/time/routines.h"

namespace {

using glyph::EventParams;

// Five parameters of the five kinds the game sends most.
EventParams sampleParams() {
  return EventParams{{"level", 42}, {"time", 37.5f}, {"mode", "normal"}, {"won", true}, {"score", std::int64_t{1250}}};
}

constexpr const char* kEventName = "level_result";

// A world with the event log, ready to deliver (the stand-in's start-up
// check has completed), its records in memory only.
class Pipeline {
 public:
  Pipeline()
      : analytics({{}, eng::DependencyStatus::Available, 0.0f},
                  [](std::function<void()> a, float d) { glyph::MainThreadDispatcher::Enqueue(std::move(a), d); }) {
    log.setEchoToStderr(false);
    eng::Services& s = world.services();
    s.provide(log);
    s.provide(clock);
    s.provide(routines);
    s.provide<eng::KeyValueStore>(store);
    s.provide<eng::AnalyticsService>(analytics);
    events = &world.create("events").add<glyph::StatisticsController>();
    for (int i = 0; i < 4; ++i) frame();
  }
  ~Pipeline() {
    for (std::size_t i = 0; i < world.rootCount(); ++i) world.root(i).destroy();
    world.flushDestroyed();
  }
  void frame() {
    clock.advance(0.1f);
    world.update();
    routines.step();
    world.flushDestroyed();
  }
  bool ready() { return events->firebase() && events->firebase()->initialized(); }

  eng::Log log;
  eng::Clock clock;
  eng::Routines routines{clock, &log};
  eng::MemoryStore store;
  eng::RecordingAnalytics analytics;
  eng::World world;
  glyph::StatisticsController* events = nullptr;
};

std::string serialiseAlone(const char* name, const EventParams& params) {
  nlohmann::ordered_json line = {{"kind", "event"}, {"name", name}};
  line["params"] = glyph::toJson(params);
  return line.dump();
}

// The stand-in keeps every record in memory, so the runs are bounded.
constexpr benchmark::IterationCount kIterations = 200000;

void BM_EventLogPipeline(benchmark::State& state) {
  Pipeline p;
  if (!p.ready()) state.SkipWithError("analytics stand-in never became ready");
  const EventParams params = sampleParams();
  for (auto _ : state) p.events->LogEventWithParam(kEventName, params);
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EventLogPipeline)->Iterations(kIterations);

void BM_JsonAlone(benchmark::State& state) {
  const EventParams params = sampleParams();
  for (auto _ : state) benchmark::DoNotOptimize(serialiseAlone(kEventName, params));
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JsonAlone)->Iterations(kIterations);

// Batches of each in turn, so both see the same machine state; the ratio is
// pipeline time over json time.
void BM_PipelineOverJson(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Pipeline p;
  const EventParams params = sampleParams();
  constexpr int kBatch = 1000;
  Clock::duration pipeline{}, json{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) p.events->LogEventWithParam(kEventName, params);
    auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(serialiseAlone(kEventName, params));
    auto t2 = Clock::now();
    pipeline += t1 - t0;
    json += t2 - t1;
  }
  const double events = static_cast<double>(state.iterations()) * kBatch;
  state.counters["pipeline_events/s"] = events / std::chrono::duration<double>(pipeline).count();
  state.counters["json_events/s"] = events / std::chrono::duration<double>(json).count();
  state.counters["ratio"] =
      std::chrono::duration<double>(pipeline).count() / std::chrono::duration<double>(json).count();
}
BENCHMARK(BM_PipelineOverJson)->Iterations(kIterations / 1000)->Unit(benchmark::kMillisecond);

}  // namespace
