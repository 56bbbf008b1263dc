// Loading the game scene (every field, level and page file) as the game
// session does at start-up: read and parsed by the loader itself, with the
// read-ahead started just before, and with the read-ahead done beforehand,
// as the program has it once the engine and the graphics have started.
// ReadHereOverReadAhead alternates the first and the last and reports how
// many times cheaper the load is for the loader's thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "app/game/game_session.h"
#include "platform/base/log.h"
#include "platform/resources/engine_components.h"
#include "platform/resources/scene_loader.h"
#include "platform/resources/scene_read_ahead.h"
#include "platform/review/review_components.h"

namespace {

class GameSceneFiles {
 public:
  GameSceneFiles() {
    log.setEchoToStderr(false);
    eng::registerEngineComponents(registry);
    eng::registerReviewComponents(registry);
    glyph::registerGameComponents(registry);
  }

  // Loads the scene and answers how long the loading thread took.
  std::chrono::duration<double> load() {
    const auto start = std::chrono::steady_clock::now();
    eng::SceneLoader::Detached loaded = loader.load(glyph::GameSession::kGameScene);
    const auto took = std::chrono::steady_clock::now() - start;
    if (!loaded.ok()) throw std::runtime_error(loaded.errors.front().text());
    return took;
  }
  // Starts a fresh read-ahead, the previous one gone first.
  eng::SceneReadAhead& readAhead() {
    resources.useSceneReadAhead(nullptr);
    auto ahead = std::make_shared<eng::SceneReadAhead>(GLYPH_ASSET_DIR, glyph::GameSession::kGameScene);
    resources.useSceneReadAhead(ahead);
    return *ahead;
  }

  eng::Log log;
  eng::Resources resources{GLYPH_ASSET_DIR, log};
  eng::ComponentRegistry registry;
  eng::SceneLoader loader{resources, registry};
};

void report(benchmark::State& state, std::chrono::duration<double> total) {
  state.counters["load_ms"] = 1000 * total.count() / static_cast<double>(state.iterations());
}

void BM_GameSceneReadHere(benchmark::State& state) {
  GameSceneFiles files;
  std::chrono::duration<double> total{};
  for (auto _ : state) {
    files.resources.useSceneReadAhead(nullptr);
    total += files.load();
  }
  report(state, total);
}
BENCHMARK(BM_GameSceneReadHere)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameSceneReadAheadJustStarted(benchmark::State& state) {
  GameSceneFiles files;
  std::chrono::duration<double> total{};
  for (auto _ : state) {
    files.resources.useSceneReadAhead(nullptr);
    const auto start = std::chrono::steady_clock::now();
    files.readAhead();
    const auto started = std::chrono::steady_clock::now();
    total += started - start;
    total += files.load();
  }
  report(state, total);
}
BENCHMARK(BM_GameSceneReadAheadJustStarted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameSceneReadAheadDone(benchmark::State& state) {
  GameSceneFiles files;
  std::chrono::duration<double> total{};
  for (auto _ : state) {
    files.readAhead().waitUntilRead();
    total += files.load();
  }
  report(state, total);
}
BENCHMARK(BM_GameSceneReadAheadDone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loads in turn, so both see the same machine state; the ratio is the
// loader's own time reading the files over its time with them read ahead.
void BM_ReadHereOverReadAhead(benchmark::State& state) {
  GameSceneFiles files;
  std::chrono::duration<double> here{}, ahead{};
  for (auto _ : state) {
    files.resources.useSceneReadAhead(nullptr);
    here += files.load();
    files.readAhead().waitUntilRead();
    ahead += files.load();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_here_ms"] = 1000 * here.count() / n;
  state.counters["read_ahead_ms"] = 1000 * ahead.count() / n;
  state.counters["ratio"] = here.count() / ahead.count();
}
BENCHMARK(BM_ReadHereOverReadAhead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

}  // namespace
