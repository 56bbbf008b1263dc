// The cost of playing many tweens at once: 100, 1,000, 10,000 and 100,000
// live float tweens with the same curve (in-out quadratic) moved one frame
// at a time, ours next to the tweeny library's. Each reports the time per
// tween update; the side-by-side case plays both sets in alternation within
// one run (after a few untimed frames, each set going first every other
// frame), reports both times and the median of the frames' ratios for each
// size, and fails when ours costs more. A move tween on scene objects is measured for
// information.
#include <benchmark/benchmark.h>
#include <tweeny.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/clock.h"
#include "platform/tween/tweens.h"

namespace {

// For the benchmarks of one size.
constexpr int kTweens = 10'000;
// Long enough that no tween ends while measured (tweeny counts whole
// milliseconds in 16 bits); both sets are rebuilt before they would.
constexpr int kDurationMs = 60'000;
constexpr int kFramesPerBuild = 50'000;
constexpr int kStepMs = 1;
// Frames played untimed before the side-by-side measure, and the fewest
// measured frames a verdict is drawn from.
constexpr int kWarmUpFrames = 20;
constexpr int kJudgedFrames = 50;

// Our tweens, each writing its value into a slot of `values`.
class OurSet {
 public:
  explicit OurSet(int count = kTweens) : count_(count) { build(); }
  // Untimed: starts the set afresh before any tween would end.
  void prepare() {
    if (++frames_ == kFramesPerBuild) build();
  }
  void frame() {
    clock_.advance(static_cast<float>(kStepMs) / 1000.0f);
    tweens_->step();
  }
  float probe() const { return values_[values_.size() / 2]; }

 private:
  void build() {
    frames_ = 0;
    tweens_ = std::make_unique<eng::Tweens>(clock_);
    values_.assign(static_cast<std::size_t>(count_), 0.0f);
    for (int i = 0; i < count_; ++i) {
      float* slot = &values_[static_cast<std::size_t>(i)];
      tweens_->value({}, 0, 1, static_cast<float>(kDurationMs) / 1000.0f, [slot](float v) { *slot = v; })
          .ease(eng::Ease::InOutQuad);
    }
    // Made before this frame: they play from the next.
    clock_.advance(0);
  }

  int count_;
  eng::Clock clock_;
  std::unique_ptr<eng::Tweens> tweens_;
  std::vector<float> values_;
  int frames_ = 0;
};

// The same with tweeny: its tween answers the value of each step.
class TweenySet {
 public:
  explicit TweenySet(int count = kTweens) : count_(count) { build(); }
  void prepare() {
    if (++frames_ == kFramesPerBuild) build();
  }
  void frame() {
    for (std::size_t i = 0; i < tweens_.size(); ++i) values_[i] = tweens_[i].step(kStepMs);
  }
  float probe() const { return values_[values_.size() / 2]; }

 private:
  void build() {
    frames_ = 0;
    tweens_.clear();
    tweens_.reserve(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i)
      tweens_.push_back(tweeny::from(0.0f).to(1.0f).during(kDurationMs).via(tweeny::easing::quadraticInOut));
    values_.assign(static_cast<std::size_t>(count_), 0.0f);
  }

  int count_;
  std::vector<tweeny::tween<float>> tweens_;
  std::vector<float> values_;
  int frames_ = 0;
};

using Stopwatch = std::chrono::steady_clock;

double nanoseconds(Stopwatch::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

template <class Set>
void playFrames(benchmark::State& state) {
  Set set;
  Stopwatch::duration spent{};
  for (auto _ : state) {
    set.prepare();
    const auto t0 = Stopwatch::now();
    set.frame();
    spent += Stopwatch::now() - t0;
    benchmark::DoNotOptimize(set.probe());
  }
  state.counters["ns_per_tween_update"] = nanoseconds(spent) / (static_cast<double>(state.iterations()) * kTweens);
}

void BM_FloatTweens_Ours(benchmark::State& state) { playFrames<OurSet>(state); }
void BM_FloatTweens_Tweeny(benchmark::State& state) { playFrames<TweenySet>(state); }

// Both sets in alternation, each frame timed on its own, so that both see
// the same machine state; the ratio is ours over tweeny's.
void BM_FloatTweens_OursVsTweeny(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  OurSet ours(count);
  TweenySet theirs(count);
  Stopwatch::duration oursTime{}, theirsTime{};
  for (int i = 0; i < kWarmUpFrames; ++i) {
    ours.prepare();
    theirs.prepare();
    ours.frame();
    theirs.frame();
  }
  bool oursFirst = true;
  std::vector<double> ratios;
  for (auto _ : state) {
    ours.prepare();
    theirs.prepare();
    // The set played second finds the caches as the first one left them;
    // taking turns at going first gives neither that place for good.
    Stopwatch::duration oursFrame{}, theirsFrame{};
    if (oursFirst) {
      const auto t0 = Stopwatch::now();
      ours.frame();
      const auto t1 = Stopwatch::now();
      theirs.frame();
      const auto t2 = Stopwatch::now();
      oursFrame = t1 - t0;
      theirsFrame = t2 - t1;
    } else {
      const auto t0 = Stopwatch::now();
      theirs.frame();
      const auto t1 = Stopwatch::now();
      ours.frame();
      const auto t2 = Stopwatch::now();
      theirsFrame = t1 - t0;
      oursFrame = t2 - t1;
    }
    oursTime += oursFrame;
    theirsTime += theirsFrame;
    if (theirsFrame.count() > 0) ratios.push_back(nanoseconds(oursFrame) / nanoseconds(theirsFrame));
    oursFirst = !oursFirst;
    benchmark::DoNotOptimize(ours.probe());
    benchmark::DoNotOptimize(theirs.probe());
  }
  const double updates = static_cast<double>(state.iterations()) * count;
  const double oursNs = nanoseconds(oursTime) / updates;
  const double theirsNs = nanoseconds(theirsTime) / updates;
  // On a busy machine a frame now and then is held up by other work; the
  // median of the frames' ratios is not moved by those few.
  double ratio = oursNs / theirsNs;
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    ratio = ratios[ratios.size() / 2];
  }
  state.counters["ours_ns_per_update"] = oursNs;
  state.counters["tweeny_ns_per_update"] = theirsNs;
  state.counters["ratio"] = ratio;
  // Google Benchmark first plays one frame to size the run and throws that
  // run away; a single cold frame says nothing of the per-frame cost.
  if (state.iterations() >= kJudgedFrames && ratio > 1)
    state.SkipWithError(("our tween update costs more than tweeny's: ratio " + std::to_string(ratio)).c_str());
}

// For information: world-position moves of 10,000 scene objects.
void BM_MoveTweens_SceneObjects(benchmark::State& state) {
  eng::World world;
  eng::Clock clock;
  auto tweens = std::make_unique<eng::Tweens>(clock);
  std::vector<eng::SceneObject*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(&world.create("tile"));
  int frames = kFramesPerBuild;
  Stopwatch::duration spent{};
  for (auto _ : state) {
    if (frames++ == kFramesPerBuild) {
      frames = 0;
      tweens = std::make_unique<eng::Tweens>(clock);
      for (auto* o : objects)
        tweens->move(*o, {5, -3, 0}, static_cast<float>(kDurationMs) / 1000.0f).ease(eng::Ease::InOutQuad);
      clock.advance(0);
    }
    const auto t0 = Stopwatch::now();
    clock.advance(static_cast<float>(kStepMs) / 1000.0f);
    tweens->step();
    spent += Stopwatch::now() - t0;
    benchmark::DoNotOptimize(objects[kTweens / 2]->worldPosition());
  }
  state.counters["ns_per_tween_update"] = nanoseconds(spent) / (static_cast<double>(state.iterations()) * kTweens);
}

}  // namespace

BENCHMARK(BM_FloatTweens_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatTweens_Tweeny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatTweens_OursVsTweeny)->Arg(100)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveTweens_SceneObjects)->Unit(benchmark::kMicrosecond);
