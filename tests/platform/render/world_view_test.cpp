// The renderer's world-to-pixel mapping agrees with the camera's own
// conversion, y turned downwards.
#include "platform/render/world_view.h"

#include <gtest/gtest.h>

#include "platform/input/camera.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

TEST(WorldView, AgreesWithTheCameraOnEveryScreenShape) {
  World world;
  SceneObject& obj = world.create("camera");
  // The camera stands away from the origin, so a mapping that left out its position would
  // disagree.
  obj.setLocalPosition({1.5f, -2, -10});
  auto& camera = obj.add<Camera>();
  camera.halfHeight = 6.666667f;
  for (const PixelSize size :
       {PixelSize{1080, 1920}, PixelSize{540, 960}, PixelSize{1536, 2048}, PixelSize{800, 600}}) {
    const WorldView view = WorldView::of(camera, size);
    const Screen screen(size.width, size.height);
    for (const Vec2 p : {Vec2{0, 0}, Vec2{1.5f, -2}, Vec2{-3.75f, 4}, Vec2{10, -7}}) {
      const Vec3 s = camera.worldToScreen({p.x, p.y, 0}, screen);
      const Vec2 px = view.toPixels(p);
      EXPECT_NEAR(px.x, s.x, 1e-2f);
      // The camera counts y up from the bottom and the view down from the top: 1900 on a screen
      // 1920 high matches pixel row 20.
      EXPECT_NEAR(px.y, static_cast<float>(size.height) - s.y, 1e-2f);
      // The way back must undo toPixels; its tolerance is in world units, the one above in pixels.
      const Vec2 back = view.toWorld(px);
      EXPECT_NEAR(back.x, p.x, 1e-4f);
      EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace eng
