// A headless frame of a busy board at the reference 1080 x 1920: fifteen
// picture tiles (a face and an emoji each), ten linking lines, a particle
// burst and an interface panel with text, drawn by the software renderer.
// A frame should take under 25% of a 60 Hz frame; the benchmark reports the
// time per frame and that share, and fails when the share is 25% or more.
// The share is taken from the drawing thread's processor time, which other
// work on a busy machine does not inflate; the wall time is shown beside it.
// GLYPH_BENCH_FRAME=file.png keeps a picture of the measured frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/platform/render/frame_bench.h"
#include "platform/gfx/line_strip.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/camera.h"
#include "platform/render/backdrop.h"
#include "platform/render/renderer.h"
#include "platform/render/resize_work.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace {

using namespace eng::bench;

const char* const kPictures[] = {"🍎", "🐝", "🍯", "🌧️", "☂️", "🐶",    "🦴", "🐱",
                                 "🐟", "🌙", "⭐", "🔑",       "🚪",      "🧦", "👟"};

eng::SpriteView& sprite(eng::World& world, eng::SceneObject& parent, const char* texture, float size, int order) {
  eng::SceneObject& obj = world.create("sprite", &parent);
  auto& s = obj.add<eng::SpriteView>();
  s.sprite.texture = texture;
  s.sprite.size = {size, size};
  s.order = order;
  return s;
}

eng::UiRect& rect(eng::World& world, eng::SceneObject& parent, eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 at) {
  eng::SceneObject& obj = world.create("rect", &parent);
  auto& r = obj.add<eng::UiRect>();
  r.setAnchors(anchor, anchor);
  r.setSize(size);
  r.setAnchorOffset({at.x, at.y, 0});
  return r;
}

void buildBusyBoard(eng::World& world) {
  eng::SceneObject& cameraObj = world.create("camera");
  cameraObj.setLocalPosition({0, 0, -10});
  auto& camera = cameraObj.add<eng::Camera>();
  camera.halfHeight = 6.666667f;
  camera.isMain = true;
  auto& backdrop = cameraObj.add<eng::Backdrop>();
  backdrop.top = eng::Color::fromRgba(0xf5f8fdff);
  backdrop.bottom = eng::Color::fromRgba(0xd8e3f2ff);

  // Three columns of five tiles, as the largest linking boards have.
  eng::Vec3 centres[15];
  for (int i = 0; i < 15; ++i) {
    const int column = i % 3, row = i / 3;
    centres[i] = {static_cast<float>(column - 1) * 2.4f, 3.7f - static_cast<float>(row) * 1.7f, 0};
    eng::SceneObject& tile = world.create("tile");
    tile.setLocalPosition(centres[i]);
    auto& face = sprite(world, tile, "emoji:🟦", 1.5f, 1);
    face.silhouette = true;
    sprite(world, tile, (std::string("emoji:") + kPictures[i]).c_str(), 1.05f, 3);
  }
  for (int i = 0; i < 10; ++i) {
    auto& line = world.create("line").add<eng::LineStrip>();
    const eng::Vec3 a = centres[i], b = centres[(i * 7 + 4) % 15];
    line.points = {a, (a + b) * 0.5f + eng::Vec3{0.3f, 0.4f, 0}, b};
    line.width = 0.16f;
    line.startColor = eng::Color::fromRgba(0xff9f43ff);
    line.endColor = eng::Color::fromRgba(0x5b8defff);
    line.order = 2;
  }
  auto& burst = world.create("burst").add<eng::ParticleBurst>();
  burst.count = 30;
  burst.order = 4;
  burst.play();
  burst.simulate(0.3f);

  eng::SceneObject& canvasObj = world.create("canvas");
  canvasObj.add<eng::Canvas>();
  eng::UiRect& panel = rect(world, canvasObj, {0.5f, 0}, {900, 250}, {0, 235});
  panel.object().add<eng::UiImage>().setCornerRadius(56);
  auto& title = rect(world, canvasObj, {0.5f, 1}, {1000, 150}, {0, -190}).object().add<eng::UiText>();
  title.setText("Level 27");
  title.setFontSize(110);
  title.setBold(true);
  auto& score = rect(world, panel.object(), {0.5f, 0.7f}, {800, 80}, {0, 0}).object().add<eng::UiText>();
  score.setText("IQ 128 · Sharp thinker");
  score.setFontSize(52);
  eng::UiRect& bar = rect(world, panel.object(), {0.5f, 0.25f}, {800, 46}, {0, 0});
  auto& barImage = bar.object().add<eng::UiImage>();
  barImage.setColor(eng::Color::fromRgba(0xe3e9f3ff));
  barImage.setCornerRadius(23);
}

void BM_BusyBoardFrame(benchmark::State& state) {
  HeadlessFrame frame(state);
  if (!frame.ready()) return;
  eng::Renderer renderer(*frame.target, {GLYPH_ASSET_DIR}, frame.log);
  eng::World world;
  buildBusyBoard(world);
  warmUp(renderer, world, frame);
  judge(state, timeFrames(state, renderer, world), "a busy frame");
}

// The same board's first frame with empty caches: every emoji and label is
// made. Shown for scale; start-up is measured as a whole by startup.sh.
void BM_BusyBoardFirstFrame(benchmark::State& state) {
  HeadlessFrame frame(state);
  if (!frame.ready()) return;
  eng::World world;
  buildBusyBoard(world);
  for (auto _ : state) {
    eng::Renderer renderer(*frame.target, {GLYPH_ASSET_DIR}, frame.log);
    renderer.draw(world);
    renderer.present();
  }
}

// A disc on a gradient, the size of the font's emoji bitmaps.
eng::RgbaImage emojiSizedMaster() {
  eng::RgbaImage master(136, 136);
  for (int y = 0; y < 136; ++y)
    for (int x = 0; x < 136; ++x)
      master.at(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90,
                         static_cast<std::uint8_t>((x - 68) * (x - 68) + (y - 68) * (y - 68) < 60 * 60 ? 255 : 0)};
  return master;
}

// Making one emoji picture at tile size from the font's 136-pixel bitmap,
// the bulk of a first frame's work.
void BM_EmojiToTileSize(benchmark::State& state) {
  const eng::RgbaImage master = emojiSizedMaster();
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(master.resized(side, side));
}

// One thread's share of a first frame: a picture resized whole on one
// thread, its colours at tile size, or its shape alone at the size of the
// backdrop's large circles.
void BM_ResizeOnOneThread(benchmark::State& state) {
  const eng::RgbaImage master = emojiSizedMaster();
  const int side = static_cast<int>(state.range(0));
  const auto result = state.range(1) ? eng::ResizeWork::Result::Alpha : eng::ResizeWork::Result::Rgba;
  for (auto _ : state) {
    eng::ResizeWork work(master, side, side, result);
    work.makeRows(0, side);
    benchmark::DoNotOptimize(work.takeBytes());
    benchmark::DoNotOptimize(work.takeImage());
  }
}

}  // namespace

BENCHMARK(BM_ResizeOnOneThread)->Args({144, 0})->Args({936, 1})->Args({64, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmojiToTileSize)->Arg(96)->Arg(216)->Arg(270)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyBoardFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyBoardFirstFrame)->Unit(benchmark::kMillisecond);
