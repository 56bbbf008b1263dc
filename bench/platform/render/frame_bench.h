// What the render benchmarks share: a headless target at the reference
// 1080 x 1920, warm-up frames, and a timed run of frames reported against
// the 60 Hz budget. The share is taken from the drawing thread's processor
// time, which other work on a busy machine does not inflate; the wall time
// is shown beside it. GLYPH_BENCH_FRAME=file.png keeps a picture of the
// measured frame.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/png_file.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_session.h"
#include "platform/scene/world.h"

namespace eng::bench {

inline constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
inline constexpr double kShareLimit = 0.25;
inline constexpr int kWarmUpFrames = 10;
inline constexpr PixelSize kReference{1080, 1920};

inline double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// SDL without video and an off-screen frame; empty, with the benchmark
// skipped, where there is none.
struct HeadlessFrame {
  Log log;
  std::unique_ptr<SdlSession> sdl;
  std::unique_ptr<OffscreenTarget> target;

  explicit HeadlessFrame(benchmark::State& state, PixelSize size = kReference) {
    log.setEchoToStderr(false);
    sdl = SdlSession::open(SdlSession::Video::Off, log);
    if (sdl) target = OffscreenTarget::create(size, log);
    if (!target) state.SkipWithError("no headless renderer");
  }
  bool ready() const { return target != nullptr; }
};

// Draws the world's first frames, which make the pictures, and keeps a
// picture of the last one when asked to.
inline void warmUp(Renderer& renderer, World& world, HeadlessFrame& frame) {
  for (int i = 0; i < kWarmUpFrames; ++i) {
    renderer.draw(world);
    renderer.present();
  }
  if (const char* keep = std::getenv("GLYPH_BENCH_FRAME")) savePng(frame.target->capture(), keep, frame.log);
}

// Times the benchmark's frames, each made by beforeFrame (if any, not timed:
// it moves the world on) and a draw, and sets the counters; the share of
// the 60 Hz budget a frame took.
inline double timeFrames(benchmark::State& state, Renderer& renderer, World& world,
                         const std::function<void()>& beforeFrame = {}) {
  std::chrono::steady_clock::duration wall{};
  double cpu = 0;
  int changed = 0;
  for (auto _ : state) {
    if (beforeFrame) {
      state.PauseTiming();
      beforeFrame();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    renderer.draw(world);
    renderer.present();
    cpu += threadCpuSeconds() - cpuStart;
    wall += std::chrono::steady_clock::now() - start;
    changed += renderer.lastFrameChanged() ? 1 : 0;
  }
  const double frames = static_cast<double>(state.iterations());
  const double perFrame = std::chrono::duration<double>(wall).count() / frames;
  const double cpuPerFrame = cpu / frames;
  state.counters["frames_changed"] = changed / frames;
  const double share = cpuPerFrame / kFrameBudgetSeconds;
  state.counters["frame_ms"] = perFrame * 1e3;
  state.counters["frame_cpu_ms"] = cpuPerFrame * 1e3;
  state.counters["budget_share"] = share;
  state.counters["sprites"] = renderer.lastFrame().sprites;
  state.counters["lines"] = renderer.lastFrame().lines;
  state.counters["ui_elements"] = renderer.lastFrame().uiElements;
  state.counters["triangles"] = renderer.lastFrame().triangles;
  return share;
}

// Google Benchmark first tries a handful of iterations; only the real run
// is judged.
inline void judge(benchmark::State& state, double share, const std::string& what, double limit = kShareLimit) {
  if (state.iterations() >= 10 && share >= limit)
    state.SkipWithError((what + " takes " + std::to_string(share * 100) + "% of a 60 Hz frame").c_str());
}

}  // namespace eng::bench
