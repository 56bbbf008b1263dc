/*
 * Builds a small showcase of the linking board in code: six picture tiles, one finished link with
 * a particle burst, and an interface with a title and a progress bar. buildDemoScene creates the
 * objects once, and three local components then work on them every frame: ViewFit adapts camera
 * and canvas to the window, IdleBob floats the tiles, and DragLine draws a line under the held
 * pointer. The drag line is only drawn; it is not tested against the tiles and links nothing.
 */
#include "app/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/gfx/line_renderer.h"
#include "platform/gfx/particle_burst.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/backdrop.h"
#include "platform/runtime/engine.h"
#include "platform/time/clock.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace glyph {

namespace {

// The reference camera: 7.5 world units across a 1080 x 1920 portrait screen.
constexpr float kReferenceCameraSize = 6.666667f;

// Keeps the board's width on tall screens and the interface at the
// reference layout's proportions, also while the window is resized.
class ViewFit : public eng::ComponentOf<ViewFit> {
 public:
  // Filled in by buildDemoScene once the canvas exists; while it is empty only the camera is
  // fitted.
  eng::Weak<eng::Canvas> canvas;

  void remapReferences(const eng::CloneMap& map) override { canvas = map.map(canvas); }

 protected:
  void update() override {
    const eng::Screen* screen = services().find<eng::Screen>();
    // A window without width or height is skipped, since the ratio below divides by the width.
    if (!screen || screen->width() <= 0 || screen->height() <= 0) return;
    const float w = static_cast<float>(screen->width()), h = static_cast<float>(screen->height());
    const float ratio = h / w;
    // The size is half the visible height, so growing it with the ratio keeps the width: 1080 x
    // 2400 has ratio 2.22 and gets about 8.33, still 7.5 units across. Past 9.6, at a ratio of
    // about 2.56, the width starts to shrink. Below 1.7 the height stays fixed and a wider window
    // shows more at the sides.
    if (auto* camera = object().get<eng::Camera>())
      camera->orthographicSize =
          ratio >= 1.7f ? std::clamp(ratio * kReferenceCameraSize / 1.7777778f, 5.0f, 9.6f) : kReferenceCameraSize;
    // The smaller factor makes the reference layout fit both ways: 2160 x 1920 gives min(2, 1) =
    // 1, not 2, which would overflow the height.
    if (eng::Canvas* c = canvas.get()) c->setScaleFactor(std::min(w / 1080.0f, h / 1920.0f));
  }
};

// A gentle float up and down, each tile a little out of step.
class IdleBob : public eng::ComponentOf<IdleBob> {
 public:
  // Counted in whole cycles, not radians: 0.5 moves a tile opposite to one with phase 0.
  float phase = 0;
  float amplitude = 0.035f;

 protected:
  // The resting place is taken once, so the tile must be positioned before this runs; a later move
  // from outside is overwritten by the next update.
  void start() override { base_ = object().localPosition(); }
  void update() override {
    const eng::Clock* clock = services().find<eng::Clock>();
    const double t = clock ? clock->time() : 0.0;
    // At 0.45 cycles per second one float takes about 2.2 seconds. The sum stays in double until
    // after the sine, so a long running time does not make the motion coarse.
    const float y =
        amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * (t * 0.45 + static_cast<double>(phase))));
    object().setLocalPosition(base_ + eng::Vec3{0, y, 0});
  }

 private:
  eng::Vec3 base_;
};

// While the pointer is held, a line runs from where it went down to where
// it is now.
class DragLine : public eng::ComponentOf<DragLine> {
 protected:
  void update() override {
    const eng::Input* input = services().find<eng::Input>();
    const eng::Camera* camera = eng::Camera::findMain(*world());
    auto* line = object().get<eng::LineRenderer>();
    if (!input || !camera || !line) return;
    const eng::PointerState& p = input->pointer();
    // The depth of 10 matches the camera's place at z -10, with the tiles at z 0.
    const eng::Vec3 at = camera->screenToWorld(p.position, 10);
    // Both ends start at the same point, so the hold step below has a second point to move. The
    // order matters: a press and release seen in the same frame still ends with an empty line.
    if (p.pressed) line->points = {at, at};
    if (p.held && line->points.size() == 2) line->points[1] = at;
    if (p.released) line->points.clear();
  }
};

// Adds the picture as a child of parent, so it moves along with it, and returns the renderer for
// the caller to adjust further.
eng::SpriteRenderer& sprite(eng::World& world, eng::SceneObject& parent, const std::string& name,
                            const std::string& texture, float size, int order) {
  eng::SceneObject& obj = world.create(name, &parent);
  auto& s = obj.add<eng::SpriteRenderer>();
  s.sprite.texture = texture;
  s.sprite.size = {size, size};
  s.order = order;
  return s;
}

// A white rounded tile with a soft shadow and a picture on it.
eng::SceneObject& tile(eng::World& world, const std::string& emoji, eng::Vec3 at, float phase) {
  eng::SceneObject& root = world.create("tile " + emoji);
  root.setLocalPosition(at);
  root.add<IdleBob>().phase = phase;
  // The rounded square emoji's shape makes the tile; its colours are not used.
  auto& shadow = sprite(world, root, "shadow", "emoji:🟦", 1.9f, 0);
  shadow.silhouette = true;
  // The last byte is the alpha: 0x20 of 0xff leaves the shadow at about an eighth of full
  // strength.
  shadow.color = eng::Color::fromRgba(0x2a3a6020);
  shadow.object().setLocalPosition({0, -0.08f, 0});
  auto& face = sprite(world, root, "face", "emoji:🟦", 1.9f, 1);
  face.silhouette = true;
  sprite(world, root, "picture", "emoji:" + emoji, 1.15f, 3);
  return root;
}

// On an axis where the two anchors differ, size is added to the parent's extent instead of being
// the extent itself: the score's width of -100 in the 900 wide panel comes out as 800.
eng::UiRect& rect(eng::World& world, eng::SceneObject& parent, const std::string& name, eng::Vec2 anchorMin,
                  eng::Vec2 anchorMax, eng::Vec2 pivot, eng::Vec2 size, eng::Vec2 position) {
  eng::SceneObject& obj = world.create(name, &parent);
  auto& r = obj.add<eng::UiRect>();
  r.setAnchors(anchorMin, anchorMax);
  r.setPivot(pivot);
  r.setSize(size);
  r.setAnchoredPosition({position.x, position.y, 0});
  return r;
}

eng::UiText& label(eng::World& world, eng::SceneObject& parent, const std::string& text, float size, eng::Color color,
                   bool bold) {
  // Anchored to the parent's corners with no extra size, the text fills the parent, so the
  // parent's rect decides where it is laid out.
  eng::UiRect& r = rect(world, parent, "label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& t = r.object().add<eng::UiText>();
  t.setText(text);
  t.setFontSize(size);
  t.setColor(color);
  t.setBold(bold);
  return t;
}

}  // namespace

void buildDemoScene(eng::Engine& engine) {
  eng::World& world = engine.world();

  eng::SceneObject& cameraObj = world.create("Main Camera");
  cameraObj.setLocalPosition({0, 0, -10});
  auto& camera = cameraObj.add<eng::Camera>();
  camera.orthographicSize = kReferenceCameraSize;
  camera.isMain = true;
  camera.background = eng::Color::fromRgba(0xe9eff8ff);
  auto& backdrop = cameraObj.add<eng::Backdrop>();
  backdrop.top = eng::Color::fromRgba(0xf5f8fdff);
  backdrop.bottom = eng::Color::fromRgba(0xd8e3f2ff);
  auto& fit = cameraObj.add<ViewFit>();

  // Three pairs that belong together, the right column shuffled.
  const char* left[] = {"🐝", "🌧️", "🐶"};
  // By index, left 0 belongs with right 1, left 1 with right 2 and left 2 with right 0; the link
  // and the sparkle below rely on the first of these.
  const char* right[] = {"🦴", "🍯", "☂️"};
  const float rows[] = {2.1f, 0.0f, -2.1f};
  for (int i = 0; i < 3; ++i) {
    tile(world, left[i], {-1.75f, rows[i], 0}, 0.13f * static_cast<float>(i));
    // The extra half cycle makes the two tiles of a row float in opposite directions, while 0.13
    // per row staggers each column.
    tile(world, right[i], {1.75f, rows[i], 0}, 0.5f + 0.13f * static_cast<float>(i));
  }

  // The bee already linked to its honey.
  eng::SceneObject& link = world.create("link");
  auto& line = link.add<eng::LineRenderer>();
  // The middle point lies at (2.1 + 0) / 2 + 0.25 = 1.3, a little above the straight line's 1.05,
  // which bends the link upwards. The ends are the tiles' resting places and do not follow their
  // float.
  line.points = {{-1.75f, rows[0], 0}, {0, (rows[0] + rows[1]) * 0.5f + 0.25f, 0}, {1.75f, rows[1], 0}};
  line.width = 0.16f;
  line.startColor = eng::Color::fromRgba(0xff9f43ff);
  line.endColor = eng::Color::fromRgba(0xf7c548ff);
  // Between the tile's face at 1 and its picture at 3, so the line crosses the tile but leaves the
  // picture uncovered.
  line.order = 2;

  eng::SceneObject& sparkle = world.create("sparkle");
  // Centred on the honey tile, where the finished link ends.
  sparkle.setLocalPosition({1.75f, rows[1], 0});
  auto& burst = sparkle.add<eng::ParticleBurst>();
  burst.count = 28;
  burst.lifetime = 1.1f;
  burst.minSpeed = 1.8f;
  burst.maxSpeed = 3.6f;
  burst.startSize = 0.2f;
  burst.endSize = 0.05f;
  burst.startColor = eng::Color::fromRgba(0xffc94aff);
  // The same kind of warm colour with alpha 0, so the particles fade out as they age.
  burst.endColor = eng::Color::fromRgba(0xff8a3d00);
  burst.shapeRadius = 0.3f;
  burst.order = 4;
  burst.playOnStart = true;
  burst.setSeed(engine.seeds().next());

  eng::SceneObject& drag = world.create("drag line");
  auto& dragLine = drag.add<eng::LineRenderer>();
  dragLine.width = 0.12f;
  dragLine.startColor = eng::Color::fromRgba(0x5b8defff);
  dragLine.endColor = eng::Color::fromRgba(0x9b6bffff);
  // Above the tile pictures at 3 and the burst at 4.
  dragLine.order = 5;
  drag.add<DragLine>();

  // The interface, laid out on the 1080 x 1920 reference screen.
  eng::SceneObject& canvasObj = world.create("Canvas");
  auto& canvas = canvasObj.add<eng::Canvas>();
  // The fit component was added with the camera, before there was a canvas, so it is connected
  // here; without this the interface would not be rescaled with the window.
  fit.canvas = canvas.weakAs<eng::Canvas>();

  eng::UiRect& title = rect(world, canvasObj, "title", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {1000, 150}, {0, -120});
  label(world, title.object(), "Glyph", 120, eng::Color::fromRgba(0x2d3a55ff), true);
  eng::UiRect& subtitle = rect(world, canvasObj, "subtitle", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {1000, 70}, {0, -280});
  label(world, subtitle.object(), "Link the pictures that belong together", 46, eng::Color::fromRgba(0x6b7a95ff),
        false);

  eng::UiRect& panel = rect(world, canvasObj, "panel", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {900, 250}, {0, 110});
  auto& panelImage = panel.object().add<eng::UiImage>();
  panelImage.setColor(eng::Color::fromRgba(0xffffffeb));
  panelImage.setCornerRadius(56);
  eng::UiRect& score = rect(world, panel.object(), "score", {0, 1}, {1, 1}, {0.5f, 1}, {-100, 80}, {0, -32});
  auto& scoreText = label(world, score.object(), "IQ 105  ·  Clever", 52, eng::Color::fromRgba(0x2d3a55ff), true);
  scoreText.setAlignment(eng::TextAlignX::Left, eng::TextAlignY::Middle);

  eng::UiRect& bar = rect(world, panel.object(), "bar", {0, 0}, {1, 0}, {0.5f, 0}, {-100, 46}, {0, 48});
  auto& barImage = bar.object().add<eng::UiImage>();
  barImage.setColor(eng::Color::fromRgba(0xe3e9f3ff));
  // Half the bar's height of 46, which makes its ends fully round; the fill uses the same radius
  // to match.
  barImage.setCornerRadius(23);
  // Both horizontal anchors sit at the left edge and the width is 0, so the fill has no length of
  // its own and relies on the slider it is handed to.
  eng::UiRect& fill = rect(world, bar.object(), "fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  auto& fillImage = fill.object().add<eng::UiImage>();
  fillImage.setColor(eng::Color::fromRgba(0x5b8defff));
  fillImage.setCornerRadius(23);
  auto& slider = bar.object().add<eng::UiSlider>();
  slider.setFill(&fill);
  slider.setValue(0.2f);
  // The tween starts from the 0.2 set just above, so the bar does not jump on its way to 0.72. The
  // callback holds the slider by reference, so the slider has to outlive the calls.
  engine.tweens().value(eng::TweenTarget(slider), 0.2f, 0.72f, 1.6f, [&slider](float v) { slider.setValue(v); });
}

}  // namespace glyph
