// A headless frame of the game itself: the game scene from the assets, on
// its largest pair-linking board (three columns of five), with four groups
// linked and the fifth being dragged, so that nine lines and the rubber band
// are drawn over the board, the backdrop and the game screen. Each benchmark
// reports its share of a 60 Hz frame as budget_share (from the drawing
// thread's processor time, which other work on a busy machine does not
// inflate) with the wall time beside it, and fails past its limit:
// - the board held still at the reference 1080 x 1920 (under 10%), and the
//   board before the first touch with nothing moving, at 540 x 960,
//   1080 x 1920 (under 2%) and 2160 x 3840: a frame in which nothing moved;
// - the finger swinging to and fro along the row it drags over, the game
//   stepped between frames (not timed), at the same three sizes (under 25%
//   at 2160 x 3840): a frame of play, painted again where it changed;
// - for scale, the board painted in full on every frame, as while the
//   backdrop moves, and the game's first frame with empty caches, and with
//   the pictures an earlier launch kept.
// GLYPH_BENCH_FRAME=file.png keeps a picture of the measured frame.
#include <benchmark/benchmark.h>

#include <functional>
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
  explicit GameOnBoard(eng::PixelSize size = kReference, bool touch = true) : engine_(quietEngine()) {
    engine_.screen().setSize(size.width, size.height);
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
    if (!level_->field()) return;
    touched_ = touch;
    if (!touch) return;
    for (int id = 0; id < 4; ++id) stroke(id, 3);
    stroke(4, 2, /*release=*/false);
    // Half way from the middle tile towards the last one.
    move((at(tile(1, 4)) + at(tile(2, 4))) * 0.5f);
    idle(kSettleFrames);
  }

  bool ready() const {
    if (!level_ || !level_->field()) return false;
    return !touched_ || (level_->touchDown && level_->groups().size() == 5);
  }
  eng::World& world() { return engine_.world(); }
  // One frame of play: the finger, still down on the last group, swings to
  // and fro in the gap between its middle tile and the last one, the rubber
  // band following it.
  void swing() {
    swing_ = (swing_ + 1) % kSwingFrames;
    const float t = 0.35f + 0.3f * static_cast<float>(swing_ < kSwingFrames / 2 ? swing_ : kSwingFrames - swing_) /
                                static_cast<float>(kSwingFrames / 2);
    move(at(tile(1, 4)) * (1 - t) + at(tile(2, 4)) * t);
  }

 private:
  glyph::TileDesp& tile(int column, int id) const {
    for (const auto& c : level_->field()->AllTiles)
      for (glyph::TileDesp* t : c.tiles)
        if (t->colum == column && t->CorrectId == id) return *t;
    return *level_->field()->AllTiles.front().tiles.front();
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

  static constexpr int kSwingFrames = 40;

  eng::Engine engine_;
  bool touched_ = false;
  int swing_ = kSwingFrames / 4;
  std::unique_ptr<glyph::GameSession> session_;
  glyph::NormallevelManager* level_ = nullptr;
  eng::Camera* camera_ = nullptr;
};

enum class Board { Still, Untouched, Playing, PaintedInFull };

eng::PixelSize sizeOf(const benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  return {width, width * kReference.height / kReference.width};
}

// Times frames of the board as described at the top; painted in full, a
// glow of the backdrop moves by a hair on every frame, so that nothing
// under the board holds still.
void timeBoardFrames(benchmark::State& state, Board board, double limit = 0) {
  const eng::PixelSize size = state.range(0) > 0 ? sizeOf(state) : kReference;
  HeadlessFrame frame(state, size);
  if (!frame.ready()) return;
  GameOnBoard game(size, board != Board::Untouched);
  if (!game.ready()) {
    state.SkipWithError("the game did not reach the board the benchmark assumes");
    return;
  }
  eng::Renderer renderer(*frame.target, {GLYPH_ASSET_DIR}, frame.log);
  warmUp(renderer, game.world(), frame);

  eng::SceneObject* glow = game.world().find("Backdrop/glow top");
  if (board == Board::PaintedInFull && !glow) {
    state.SkipWithError("the game scene has no backdrop glow to move");
    return;
  }
  const eng::Vec3 glowAt = glow ? glow->localPosition() : eng::Vec3{};
  bool nudged = false;
  std::function<void()> beforeFrame;
  if (board == Board::PaintedInFull)
    beforeFrame = [&] {
      nudged = !nudged;
      glow->setLocalPosition(glowAt + eng::Vec3{nudged ? 0.01f : 0.0f, 0, 0});
    };
  if (board == Board::Playing) beforeFrame = [&] { game.swing(); };
  const double share = timeFrames(state, renderer, game.world(), beforeFrame);
  if (limit > 0) judge(state, share, "a game frame", limit);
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
void BM_GameBoardFrame(benchmark::State& state) { timeBoardFrames(state, Board::Still, 0.10); }
void BM_GameIdleFrame(benchmark::State& state) {
  timeBoardFrames(state, Board::Untouched, state.range(0) == kReference.width ? 0.02 : 0);
}
void BM_GamePlayingFrame(benchmark::State& state) {
  timeBoardFrames(state, Board::Playing, state.range(0) == 2 * kReference.width ? 0.25 : 0);
}
void BM_GameBoardFramePaintedInFull(benchmark::State& state) { timeBoardFrames(state, Board::PaintedInFull); }

}  // namespace

BENCHMARK(BM_GameBoardFrame)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameIdleFrame)->Arg(540)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayingFrame)->Arg(540)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameBoardFramePaintedInFull)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstFrameFromKeptPictures)->Unit(benchmark::kMillisecond);
