// The pair-linking level's input hook during a drag on the largest board
// (three columns of five, from the content), with the drag drawing the
// board's tenth link: the frame that links (point query, the rules, a line
// from the pool, two highlights with their punches) and the frame that only
// follows the finger across tiles it may not join. Each should cost under 1%
// of a 60 Hz frame; each benchmark reports its time per frame and the ratio
// to the 16.67 ms budget, and fails when the ratio reaches 0.01.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/game/game_session.h"
#include "core/game_constant.h"
#include "levels/line_pool.h"
#include "levels/normallevel_manager.h"
#include "platform/input/camera.h"
#include "platform/resources/scene_loader.h"
#include "platform/runtime/engine.h"
#include "tests/levels/board_world.h"

namespace glyph {

// Takes the drag's last link back by hand, so that the next frame draws it
// again: the drag goes on from the middle tile, as before the link.
struct LinkDragRewind {
  static void takeBack(NormallevelManager& level, TileDesp& middle, TileDesp& last) {
    auto& chain = level.linkedPairs.back();
    chain.erase(std::find(chain.begin(), chain.end(), &last));
    line_pool::freeLineAt(level.lines, last.object().worldPosition());
    last.OnUnselect();
    level.touchDown = true;
    level.currSelectTile = &middle;
  }
};

}  // namespace glyph

namespace {

using glyph::NormallevelManager;
using glyph::TileDesp;

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr double kRatioLimit = 0.01;
constexpr float kStep = 1.0f / 60.0f;

eng::EngineOptions quietOptions() { return eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 3); }

// The hardest field with four chains drawn and the fifth begun: its first
// link drawn and the drag going on from its middle tile.
class Board {
 public:
  Board() : engine(quietOptions()) {
    glyph::registerGameComponents(engine.registry());
    eng::World& w = engine.world();
    const glyph::testing::BoardWorld board = glyph::testing::BoardWorld::build(engine);
    camera = board.camera;
    const eng::SceneLoader loader(engine.resources(), engine.registry());
    loader.loadInto(w, "Scenes/fields/set_5_5_5", board.fields);
    auto& line = w.create("line").add<eng::LineStrip>();
    auto added = loader.loadInto(w, "Scenes/levels/normal/normal_22", board.levels);
    level = added.roots.empty() ? nullptr : added.roots.front()->get<NormallevelManager>();
    engine.store().setInt(glyph::GameConstant::NormalLevelTutor, 1);
    engine.frame(kStep);
    if (!level) return;
    level->Init(board.fields, &line, board.finger);
    for (int id = 0; id < 4; ++id) stroke({&tile(0, id), &tile(1, id), &tile(2, id)});
    press(tile(0, 4));
    move(at(tile(1, 4)));
    // Let the punches of the drawn links end, as they would while the finger moves on.
    for (int i = 0; i < 30; ++i) move(at(tile(1, 4)));
  }

  bool ready() const { return level && level->touchDown && level->groups().size() == 5 && lineCount() == 9; }

  TileDesp& tile(int colum, int id) const {
    for (const auto& column : level->field()->AllTiles)
      for (TileDesp* t : column.tiles)
        if (t->colum == colum && t->CorrectId == id) return *t;
    return *level->field()->AllTiles.front().tiles.front();
  }
  static eng::Vec3 at(const TileDesp& t) { return t.object().worldPosition(); }
  int lineCount() const {
    return static_cast<int>(std::count_if(level->linkLines().begin(), level->linkLines().end(),
                                          [](const auto& l) { return l.get() && l->points.size() == 2; }));
  }

  // The pointer as the frame loop reads it, then the level's hook alone.
  void pointerAt(eng::Vec3 p) {
    engine.input().pushEvent({eng::PointerEvent::Kind::Move, camera->worldToScreen(p).xy()});
    engine.input().beginFrame(engine.clock().realTimeSinceStartup());
  }

  eng::Engine engine;
  eng::Camera* camera = nullptr;
  NormallevelManager* level = nullptr;

 private:
  void frameWith(eng::PointerEvent::Kind kind, eng::Vec3 p) {
    engine.input().pushEvent({kind, camera->worldToScreen(p).xy()});
    engine.frame(kStep);
  }
  void press(const TileDesp& t) { frameWith(eng::PointerEvent::Kind::Down, at(t)); }
  void move(eng::Vec3 p) { frameWith(eng::PointerEvent::Kind::Move, p); }
  void stroke(std::initializer_list<const TileDesp*> path) {
    press(**path.begin());
    for (const TileDesp* t : path) move(at(*t));
    frameWith(eng::PointerEvent::Kind::Up, at(*path.end()[-1]));
  }
};

void report(benchmark::State& state, std::chrono::steady_clock::duration timed) {
  const double perFrame = std::chrono::duration<double>(timed).count() / static_cast<double>(state.iterations());
  const double ratio = perFrame / kFrameBudgetSeconds;
  state.counters["check_input_us"] = perFrame * 1e6;
  state.counters["frame_budget_ratio"] = ratio;
  if (ratio >= kRatioLimit)
    state.SkipWithError(("a drag frame takes " + std::to_string(ratio * 100) + "% of a frame").c_str());
}

// The finger reaches the last tile: the tenth link is drawn and the board is
// full. Between frames the link is taken back by hand, untimed, so that every
// timed frame draws it again.
void BM_DragFrameDrawingTheTenthLink(benchmark::State& state) {
  Board board;
  if (!board.ready()) {
    state.SkipWithError("the board is not set up as the benchmark assumes");
    return;
  }
  NormallevelManager& level = *board.level;
  TileDesp& middle = board.tile(1, 4);
  TileDesp& last = board.tile(2, 4);
  const eng::Vec3 lastAt = Board::at(last);
  std::chrono::steady_clock::duration timed{};
  for (auto _ : state) {
    board.pointerAt(lastAt);
    const auto start = std::chrono::steady_clock::now();
    level.CheckInput();
    timed += std::chrono::steady_clock::now() - start;

    state.PauseTiming();
    if (board.lineCount() != 10) {
      state.SkipWithError("the frame drew no tenth link");
      break;
    }
    glyph::LinkDragRewind::takeBack(level, middle, last);
    board.engine.tweens().step();
    state.ResumeTiming();
  }
  report(state, timed);
}
BENCHMARK(BM_DragFrameDrawingTheTenthLink);

// The finger crosses tiles it may not join (its own chain, its own column)
// and the gaps between them: every frame queries the board and moves the
// rubber band, none links.
void BM_DragFrameFollowingTheFinger(benchmark::State& state) {
  Board board;
  if (!board.ready()) {
    state.SkipWithError("the board is not set up as the benchmark assumes");
    return;
  }
  const eng::Vec3 stops[] = {Board::at(board.tile(0, 4)), Board::at(board.tile(1, 2)),
                             (Board::at(board.tile(0, 1)) + Board::at(board.tile(1, 1))) * 0.5f,
                             Board::at(board.tile(1, 0))};
  std::size_t next = 0;
  std::chrono::steady_clock::duration timed{};
  for (auto _ : state) {
    board.pointerAt(stops[next]);
    next = (next + 1) % std::size(stops);
    const auto start = std::chrono::steady_clock::now();
    board.level->CheckInput();
    timed += std::chrono::steady_clock::now() - start;
  }
  if (board.lineCount() != 9) state.SkipWithError("the finger linked something on its way");
  report(state, timed);
}
BENCHMARK(BM_DragFrameFollowingTheFinger);

}  // namespace
