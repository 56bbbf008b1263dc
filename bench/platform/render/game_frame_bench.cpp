// A headless frame of the game itself at the reference 1080 x 1920: the game
// scene from the assets, on its largest pair-linking board (three columns of
// five), with four groups linked and the fifth being dragged, so that nine
// lines and the rubber band are drawn over the board, the backdrop and the
// game screen. A frame as the game shows it should take under 25% of a
// 60 Hz frame; the benchmark reports that share as budget_share (from the
// drawing thread's processor time, which other work on a busy machine does
// not inflate) with the wall time beside it, and fails when the share is 25%
// or more. The same frame painted in full, as when the backdrop moves, and
// the game's first frame with empty caches, and with the pictures an earlier
// launch kept, are shown for scale.
// GLYPH_BENCH_FRAME=file.png keeps a picture of the measured frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/game/game_session.h"
#include "bench/platform/render/frame_bench.h"
#include "core/field_controller.h"
#include "core/game_constant.h"
#include "core/game_manager.h"
#include "core/tile_desp.h"
#include "levels/normallevel_manager.h"
#include "platform/input/camera.h"
#include "platform/render/renderer.h"
#include "platform/runtime/engine.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace eng::bench;

constexpr float kStep = 1.0f / 60.0f;
// Frames to let the level come in, and for the punches of a link to end.
constexpr int kSettleFrames = 60;

eng::EngineOptions quietEngine() { return eng::EngineOptions::quiet(GLYPH_ASSET_DIR, 3); }

// The game on a headless engine, started on the first level of the largest
// board and played through the pointer to the state described above.
class GameOnBoard {
 public:
  GameOnBoard() : engine_(quietEngine()) {
    engine_.screen().setSize(kReference.width, kReference.height);
    eng::KeyValueStore& store = engine_.store();
    store.setInt(glyph::GameConstant::NormalLevelTutor, 1);
    session_ = std::make_unique<glyph::GameSession>(engine_);
    if (!session_->ok()) return;
    glyph::GameManager* game = glyph::GameManager::Instance;
    if (!game) return;
    // The level list holds other kinds between the linking levels. The game
    // reads where to start on its first frame.
    for (std::size_t i = 0; i < game->allNormalLevels.size() && !level_; ++i) {
      auto* linking = dynamic_cast<glyph::NormallevelManager*>(game->allNormalLevels[i]);
      if (!linking || linking->FieldType != glyph::SetType::Set_5_5_5) continue;
      store.setInt(glyph::GameManager::kNormalLevelIdKey, static_cast<int>(i));
      store.setInt(glyph::GameManager::kLevelIdShowKey, static_cast<int>(i) + 1);
      level_ = linking;
    }
    camera_ = eng::Camera::findMain(engine_.world());
    if (!level_ || !camera_) return;
    idle(kSettleFrames);
    if (!level_->currField) return;
    for (int id = 0; id < 4; ++id) stroke(id, 3);
    stroke(4, 2, /*release=*/false);
    // Half way from the middle tile towards the last one.
    move((at(tile(1, 4)) + at(tile(2, 4))) * 0.5f);
    idle(kSettleFrames);
  }

  bool ready() const { return level_ && level_->touchDown && level_->linkedPairs.size() == 5; }
  eng::World& world() { return engine_.world(); }

 private:
  glyph::TileDesp& tile(int column, int id) const {
    for (const auto& c : level_->currField->AllTiles)
      for (glyph::TileDesp* t : c.tiles)
        if (t->colum == column && t->CorrectId == id) return *t;
    return *level_->currField->AllTiles.front().tiles.front();
  }
  static eng::Vec3 at(const glyph::TileDesp& t) { return t.object().worldPosition(); }

  void frameWith(eng::PointerEvent::Kind kind, eng::Vec3 p) {
    engine_.input().pushEvent({kind, camera_->worldToScreen(p).xy()});
    engine_.frame(kStep);
  }
  void move(eng::Vec3 p) { frameWith(eng::PointerEvent::Kind::Move, p); }
  void idle(int frames) {
    for (int i = 0; i < frames; ++i) engine_.frame(kStep);
  }
  // Drags across the first `columns` tiles of group id, one column a frame.
  void stroke(int id, int columns, bool release = true) {
    frameWith(eng::PointerEvent::Kind::Down, at(tile(0, id)));
    for (int c = 0; c < columns; ++c) move(at(tile(c, id)));
    if (release) frameWith(eng::PointerEvent::Kind::Up, at(tile(columns - 1, id)));
  }

  eng::Engine engine_;
  std::unique_ptr<glyph::GameSession> session_;
  glyph::NormallevelManager* level_ = nullptr;
  eng::Camera* camera_ = nullptr;
};

// Times frames of the board; with `stir`, a glow of the backdrop moves by a
// hair on every frame, so that nothing under the board holds still and each
// frame is painted in full, as while the backdrop is animated.
void timeBoardFrames(benchmark::State& state, bool stir) {
  HeadlessFrame frame(state);
  if (!frame.ready()) return;
  GameOnBoard game;
  if (!game.ready()) {
    state.SkipWithError("the game did not reach the board the benchmark assumes");
    return;
  }
  eng::Renderer renderer(*frame.target, {GLYPH_ASSET_DIR}, frame.log);
  warmUp(renderer, game.world(), frame);

  eng::SceneObject* glow = game.world().find("Backdrop/glow top");
  if (stir && !glow) {
    state.SkipWithError("the game scene has no backdrop glow to move");
    return;
  }
  const eng::Vec3 glowAt = glow ? glow->localPosition() : eng::Vec3{};
  bool nudged = false;
  const auto nudge = [&] {
    nudged = !nudged;
    glow->setLocalPosition(glowAt + eng::Vec3{nudged ? 0.01f : 0.0f, 0, 0});
  };
  const double share = timeFrames(state, renderer, game.world(), stir ? std::function<void()>(nudge) : nullptr);
  // Painted in full is shown for scale: the game's backdrop holds still.
  if (!stir) judge(state, share, "a game frame");
}

// The game's first frame as the program draws it at start-up: with empty
// caches every emoji, shape and label on the screen is made; on a later
// launch the pictures are read back from the folder an earlier launch kept
// them in (made once, before timing). Start-up as a whole is timed by
// bench/startup.sh; this is the renderer's part of it.
void timeFirstFrames(benchmark::State& state, bool keptPictures) {
  HeadlessFrame frame(state);
  if (!frame.ready()) return;
  eng::Engine engine(quietEngine());
  engine.screen().setSize(kReference.width, kReference.height);
  glyph::GameSession session(engine);
  if (!session.ok()) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  engine.frame(kStep);
  eng::RendererSettings settings{GLYPH_ASSET_DIR};
  std::optional<eng::testing::TempDir> folder;
  if (keptPictures) {
    folder.emplace();
    settings.pictureCache = folder->path();
    eng::Renderer first(*frame.target, settings, frame.log);
    first.draw(engine.world());
    first.present();
  }
  for (auto _ : state) {
    eng::Renderer renderer(*frame.target, settings, frame.log);
    renderer.draw(engine.world());
    renderer.present();
  }
}

void BM_GameFirstFrame(benchmark::State& state) { timeFirstFrames(state, false); }
void BM_GameFirstFrameFromKeptPictures(benchmark::State& state) { timeFirstFrames(state, true); }
void BM_GameBoardFrame(benchmark::State& state) { timeBoardFrames(state, false); }
void BM_GameBoardFramePaintedInFull(benchmark::State& state) { timeBoardFrames(state, true); }

}  // namespace

BENCHMARK(BM_GameBoardFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameBoardFramePaintedInFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstFrameFromKeptPictures)->Unit(benchmark::kMillisecond);
