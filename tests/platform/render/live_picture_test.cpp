/*
 * Feeds raw RGBA frames to a live picture, draws it with a headless renderer and checks single
 * pixels of the result. Each test builds its own scene, in which the picture fills a canvas above
 * a still sprite. The order is setPixels, draw, capture, present.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/sprite_view.h"
#include "platform/input/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_rect.h"
#include "tests/platform/render/render_test_support.h"

namespace eng {
namespace {

// A frame of one flat colour.
std::vector<std::uint8_t> flat(int width, int height, Rgba8 c) {
  // Four bytes a pixel, in the order red, green, blue, alpha, with no padding between rows.
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
  return pixels;
}

struct LivePictureScene {
  World world;
  UiLivePicture* live = nullptr;

  LivePictureScene() {
    SceneObject& cam = world.create("camera");
    cam.add<Camera>().background = Color::black();
    // A still sprite under it, so that the bottom of the frame is kept between frames.
    SceneObject& tile = world.create("tile");
    SpriteView& view = tile.add<SpriteView>();
    view.sprite.texture = "emoji:🍎";
    view.sprite.size = {4, 4};
    SceneObject& canvas = world.create("canvas");
    canvas.add<Canvas>().setScaleFactor(0.1f);
    SceneObject& video = canvas.createChild("video");
    UiRect& rect = video.add<UiRect>();
    // Anchored to opposite corners with no extra size, the rectangle follows the canvas to its
    // edges.
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSize({0, 0});
    live = &video.add<UiLivePicture>();
  }
};

TEST(LivePicture, EveryNewFrameIsRepaintedOverAStillBoard) {
  testing::HeadlessRenderer r({108, 192});
  ASSERT_TRUE(r.renderer);
  LivePictureScene scene;
  scene.live->setFit(UiLivePicture::Fit::Stretch);
  // The first colour comes back at the end, so a frame must also be repainted when its content was
  // shown before.
  const Rgba8 colours[] = {{250, 10, 10, 255}, {10, 250, 10, 255}, {10, 10, 250, 255}, {250, 10, 10, 255}};
  for (const Rgba8& c : colours) {
    const std::vector<std::uint8_t> pixels = flat(9, 16, c);
    scene.live->setPixels(9, 16, pixels.data());
    r.renderer->draw(scene.world);
    const RgbaImage frame = r.target->capture();
    r.renderer->present();
    // The centre lies over the still sprite and the second point near the corner, so an area left
    // unpainted at either place shows.
    EXPECT_EQ(frame.at(54, 96), c);
    EXPECT_EQ(frame.at(1, 1), c);
  }
}

TEST(LivePicture, FitsInsideItsRectOrCoversIt) {
  testing::HeadlessRenderer r({100, 100});
  ASSERT_TRUE(r.renderer);
  LivePictureScene scene;
  // Hidden so that the black background, not the sprite, shows beside the picture.
  scene.world.find("tile")->setActive(false);
  const Rgba8 white{255, 255, 255, 255};
  const std::vector<std::uint8_t> tall = flat(10, 20, white);
  scene.live->setPixels(10, 20, tall.data());
  struct Case {
    UiLivePicture::Fit fit;
    Rgba8 atSide;  // what is seen left of the middle half
  };
  for (const Case& c : {Case{UiLivePicture::Fit::Contain, {0, 0, 0, 255}}, Case{UiLivePicture::Fit::Cover, white},
                        Case{UiLivePicture::Fit::Stretch, white}}) {
    scene.live->setFit(c.fit);
    r.renderer->draw(scene.world);
    const RgbaImage frame = r.target->capture();
    r.renderer->present();
    EXPECT_EQ(frame.at(50, 50), white);
    // The picture is 10 by 20 in a frame of 100 by 100. Contain scales it by 5 to 50 by 100,
    // covering x 25 to 75, so x = 10 stays black. Cover scales it by 10 to 100 by 200 and reaches
    // the sides.
    EXPECT_EQ(frame.at(10, 50), c.atSide);
  }
}

}  // namespace
}  // namespace eng
