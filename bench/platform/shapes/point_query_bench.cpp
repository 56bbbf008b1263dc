// A touch resolved against a crowded board: 200 collision shapes (boxes,
// circles and concave outlines, turned and scaled, in nested fields, some
// switched off) and one point query per iteration. The query should cost
// under 1% of a 60 Hz frame; each benchmark reports the time per query and
// its ratio to the 16.67 ms frame budget, and fails when the ratio reaches
// 0.01.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/gfx/sprite_view.h"
#include "platform/scene/world.h"
#include "platform/shapes/box_shape.h"
#include "platform/shapes/circle_shape.h"
#include "platform/shapes/physics2d.h"
#include "platform/shapes/polygon_shape.h"

namespace {

constexpr int kShapes = 200;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr double kRatioLimit = 0.01;
// Google Benchmark sizes a run with a first, one-iteration run that it throws
// away; one cold query says nothing of the cost, so no verdict is drawn below
// this many.
constexpr int kJudgedIterations = 100;

// Ten fields of twenty tiles each, laid out in a 4 x 5 grid per field; every
// tile has a sprite so the draw-order rule is exercised.
void buildBoard(eng::World& world) {
  const std::vector<eng::Vec2> cup{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},   {0.25f, 0.5f},
                                   {0.25f, 0},     {-0.25f, 0},   {-0.25f, 0.5f}, {-0.5f, 0.5f}};
  eng::SceneObject& fields = world.create("fields");
  int made = 0;
  for (int f = 0; made < kShapes; ++f) {
    eng::SceneObject& field = fields.createChild("field" + std::to_string(f));
    field.setLocalPosition({static_cast<float>(f % 2) * 0.3f, static_cast<float>(f % 3) * 0.2f, 0});
    field.setLocalRotation(static_cast<float>(f) * 3);
    for (int i = 0; i < 20 && made < kShapes; ++i, ++made) {
      eng::SceneObject& tile = field.createChild("tile" + std::to_string(i));
      tile.setLocalPosition({static_cast<float>(i % 4) * 2.4f - 3.6f, static_cast<float>(i / 4) * 2.4f - 4.8f, 0});
      tile.setLocalScale({1.2f, 1.2f, 1});
      tile.setLocalRotation(static_cast<float>(i) * 7);
      tile.add<eng::SpriteView>().order = i % 3;
      eng::Shape* shape = nullptr;
      switch (made % 3) {
        case 0:
          shape = &tile.add<eng::BoxShape>(eng::Vec2{2, 2});
          break;
        case 1:
          shape = &tile.add<eng::CircleShape>(1.0f);
          break;
        default:
          shape = &tile.add<eng::PolygonShape>(cup);
          break;
      }
      if (made % 10 == 9) shape->setEnabled(false);
    }
  }
}

void runQueries(benchmark::State& state, eng::Vec2 point, bool expectHit) {
  eng::World world;
  buildBoard(world);
  if ((eng::pointQuery(world, point) != nullptr) != expectHit) {
    state.SkipWithError("the board does not answer the query as the benchmark assumes");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(eng::pointQuery(world, point));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perQuery = seconds / static_cast<double>(state.iterations());
  const double ratio = perQuery / kFrameBudgetSeconds;
  state.counters["query_us"] = perQuery * 1e6;
  state.counters["frame_budget_ratio"] = ratio;
  if (state.iterations() >= kJudgedIterations && ratio >= kRatioLimit)
    state.SkipWithError(("a point query takes " + std::to_string(ratio * 100) + "% of a frame").c_str());
}

// A touch on a tile near the middle, where several fields overlap.
void BM_PointQueryHit(benchmark::State& state) { runQueries(state, {0.1f, 0.1f}, true); }
// A touch beside the board: every shape is tested and none contains it.
void BM_PointQueryMiss(benchmark::State& state) { runQueries(state, {40, 40}, false); }

BENCHMARK(BM_PointQueryHit);
BENCHMARK(BM_PointQueryMiss);

}  // namespace
