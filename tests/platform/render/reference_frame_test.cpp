// Draws a small scene with every kind of world and interface drawing and
// compares the frame with a reference picture in the test data.
#include <gtest/gtest.h>

#include "image_compare.h"
#include "platform/gfx/line_strip.h"
#include "platform/gfx/sprite_view.h"
#include "platform/input/camera.h"
#include "platform/render/backdrop.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "render_test_support.h"

namespace eng {
namespace {

// The macro is set by the build, so the path does not depend on the directory the test is started
// from.
const std::filesystem::path kReferenceDir = std::filesystem::path(GLYPH_TEST_DATA_DIR) / "render";

// Hands back the component so that the caller can change colour, order or transform after the
// common setup.
SpriteView& addSprite(World& world, const char* name, const char* texture, Vec3 at, float size = 2) {
  SceneObject& obj = world.create(name);
  obj.setLocalPosition(at);
  auto& sprite = obj.add<SpriteView>();
  sprite.sprite.texture = texture;
  sprite.sprite.size = {size, size};
  return sprite;
}

// Portrait, ten world units high: a camera at the origin, two rows of
// pictures, a bent two-colour line and a label on a rounded panel.
void buildScene(World& world) {
  SceneObject& cameraObj = world.create("camera");
  cameraObj.setLocalPosition({0, 0, -10});
  auto& camera = cameraObj.add<Camera>();
  // Half of the ten units. On a frame 640 pixels high one unit is 64 pixels, so 360 pixels show
  // about 5.6 units across, or x from -2.8 to 2.8. Anything added to the scene has to fit in that
  // range to be seen.
  camera.halfHeight = 5;
  camera.isMain = true;
  auto& backdrop = cameraObj.add<Backdrop>();
  backdrop.top = Color::fromRgba(0xeef3faff);
  backdrop.bottom = Color::fromRgba(0xd9e4f2ff);

  addSprite(world, "apple", "emoji:🍎", {-1.4f, 2.2f});
  auto& shadow = addSprite(world, "cat shadow", "emoji:🐱", {1.4f, 2.2f});
  shadow.silhouette = true;
  shadow.color = Color::fromRgba(0x4a5878ff);

  auto& half = addSprite(world, "half donut", "emoji:🍩", {-1.4f, 0});
  half.sprite = half.sprite.upperHalf();
  auto& star = addSprite(world, "star", "emoji:⭐", {1.4f, 0});
  star.object().setLocalRotation(30);
  star.object().setLocalScale({0.8f, 0.8f, 1});
  // At 1.2 units wide it spans x from -0.6 to 0.6, while a picture of size 2 centred at -1.4
  // reaches -0.4. That overlap is what makes the drawing order matter to the frame.
  auto& ghost = addSprite(world, "faded", "emoji:🍇", {0, -0.2f}, 1.2f);
  ghost.color = Color::white().withAlpha(0.5f);
  ghost.order = -1;  // behind its neighbours although listed later

  SceneObject& lineObj = world.create("line");
  auto& line = lineObj.add<LineStrip>();
  line.points = {{-2.4f, -1.8f, 0}, {0, -3.2f, 0}, {2.4f, -1.8f, 0}};
  line.width = 0.22f;
  line.startColor = Color::fromRgba(0xe8475bff);
  line.endColor = Color::fromRgba(0x3a7bd5ff);

  SceneObject& canvasObj = world.create("canvas");
  canvasObj.add<Canvas>().setScaleFactor(1.0f / 3.0f);  // 1080x1920 units on a 360x640 frame
  SceneObject& panel = world.create("panel", &canvasObj);
  auto& panelRect = panel.add<UiRect>();
  // Anchor and pivot name the same point of their rectangles, the middle of an edge, so the offset
  // of -90 is the gap between the two edges: 30 pixels at a scale of one third. The width of 760
  // units becomes about 253 pixels.
  panelRect.setAnchors({0.5f, 1}, {0.5f, 1});
  panelRect.setPivot({0.5f, 1});
  panelRect.setAnchorOffset({0, -90, 0});
  panelRect.setSize({760, 200});
  auto& panelImage = panel.add<UiImage>();
  // The alpha byte e6 is 230, about 90 percent, so a little of the backdrop mixes into the panel.
  panelImage.setColor(Color::fromRgba(0xffffffe6));
  panelImage.setCornerRadius(60);
  SceneObject& label = world.create("label", &panel);
  auto& labelRect = label.add<UiRect>();
  // Anchors at opposite corners with no size of its own make the label take its extent from the
  // panel, so resizing the panel carries the label along.
  labelRect.setAnchors({0, 0}, {1, 1});
  labelRect.setSize({0, 0});
  auto& text = label.add<UiText>();
  text.setText("Level 12");
  text.setFontSize(96);
  text.setBold(true);
  text.setColor(Color::fromRgba(0x2d3a55ff));
}

TEST(ReferenceFrame, SceneMatchesTheReferencePicture) {
  // The size belongs with the canvas scale in buildScene and with the stored picture; changing it
  // means changing all three.
  testing::HeadlessRenderer headless({360, 640});
  ASSERT_TRUE(headless.renderer) << "no headless renderer";
  World world;
  buildScene(world);
  // A few frames: pictures held at one size are redrawn at exactly that size.
  for (int i = 0; i < 4; ++i) {
    headless.renderer->draw(world);
    headless.renderer->present();
  }
  const RgbaImage frame = headless.target->capture();
  ASSERT_FALSE(frame.empty());
  // The five emoji pictures and the one strip. The counts are those of the last draw, not a sum
  // over the four, and the panel and label are not among them.
  EXPECT_EQ(headless.renderer->lastFrame().sprites, 5);
  EXPECT_EQ(headless.renderer->lastFrame().lines, 1);

  const auto referencePath = kReferenceDir / "scene.png";
  // Skipping leaves the test here, so a freshly written picture is not compared with itself.
  if (testing::updatingReferences()) {
    ASSERT_TRUE(savePng(frame, referencePath, headless.log));
    GTEST_SKIP() << "reference written to " << referencePath;
  }
  const auto reference = loadImageFile(referencePath, headless.log);
  ASSERT_TRUE(reference) << "missing reference " << referencePath << " (GLYPH_UPDATE_REFERENCES=1 writes it)";
  const auto diff = testing::compareImages(frame, *reference);
  // Two limits catch two kinds of change. Of 230400 pixels up to 460 may be off, which allows for
  // small differences at edges, while the mean catches a faint shift spread over the whole frame.
  if (diff.fractionOfPixelsOff > 0.002 || diff.meanChannelDifference > 1.0) {
    // The leading colons matter: inside eng, plain testing means eng::testing. The picture goes to
    // the general temporary directory so that it can still be opened after the run.
    const auto actualPath = std::filesystem::path(::testing::TempDir()) / "scene-actual.png";
    savePng(frame, actualPath, headless.log);
    ADD_FAILURE() << "frame differs from " << referencePath << ": mean " << diff.meanChannelDifference << ", "
                  << diff.fractionOfPixelsOff * 100 << "% of pixels off; drawn frame in " << actualPath;
  }
  EXPECT_TRUE(diff.sameSize);
}

}  // namespace
}  // namespace eng
