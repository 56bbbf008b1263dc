// A headless frame at the reference 1080 x 1920 of a rewarded video playing
// over the game: the game scene from the assets on its first level, and the
// ad layer above it playing its clip (decoded as it plays: a new picture on
// two frames in five at 24 frames a second) with its countdown. Such a frame
// should take under 25% of a 60 Hz frame, decoding included; the benchmark
// reports that share as budget_share (from the drawing thread's processor
// time) and fails at 25% or more. The game frame without the ad is shown
// beside it for scale. GLYPH_BENCH_FRAME=file.png keeps a picture of the
// measured frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/platform/render/frame_bench.h"
#include "app/game/game_session.h"
#include "platform/adsim/ad_simulation.h"
#include "platform/runtime/engine.h"

namespace {

using namespace eng::bench;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettleFrames = 60;

void timeGameFrames(benchmark::State& state, bool withAd) {
  HeadlessFrame frame(state);
  if (!frame.ready()) return;
  eng::Engine engine(eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 3));
  engine.screen().setSize(kReference.width, kReference.height);
  glyph::GameSession session(engine);
  auto* ads = engine.world().services().find<eng::adsim::AdSimulation>();
  if (!session.ok() || !ads) {
    state.SkipWithError("the game or its ad networks did not start");
    return;
  }
  for (int i = 0; i < kSettleFrames; ++i) engine.frame(kStep);
  if (withAd) {
    // Long enough never to reach its closing page while measured.
    const eng::adsim::Creative& ad = ads->sandbox().network("ggo").creative;
    if (!ads->presenter().showRewarded(ad, 1e6, std::nullopt, {}) || !ads->presenter().playingClip()) {
      state.SkipWithError("the rewarded video does not play its clip");
      return;
    }
  }
  eng::Renderer renderer(*frame.target, {GLYPH_ASSET_DIR}, frame.log);
  warmUp(renderer, engine.world(), frame);
  const double share = timeFrames(state, renderer, engine.world(), [&] { engine.frame(kStep); });
  judge(state, share, withAd ? "a frame of a rewarded video over the game" : "a game frame");
}

void BM_RewardedVideoOverTheGame(benchmark::State& state) { timeGameFrames(state, true); }
void BM_GameFrameWithoutAd(benchmark::State& state) { timeGameFrames(state, false); }

}  // namespace

BENCHMARK(BM_RewardedVideoOverTheGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameWithoutAd)->Unit(benchmark::kMillisecond);
