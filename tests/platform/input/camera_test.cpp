/*
 * Checks the mapping between screen pixels and world positions, and how the main camera is chosen.
 * The fixture puts a camera off the origin at z -10 and gives the world a reference screen, which
 * tests then resize, empty or withdraw. Conversions read the screen and the camera's half height
 * at the time of the call, so changing either is enough.
 */
#include "platform/input/camera.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

// Half the height of the view in world units. On 1080 x 1920 the half width is 6.666667 * 1080 /
// 1920 = 3.75, the number used in the tests below.
constexpr float kReferenceSize = 6.666667f;

class CameraTest : public testing::Test {
 protected:
  CameraTest() {
    world.services().provide(screen);
    SceneObject& eye = world.create("camera");
    eye.setLocalPosition({1.5f, -2, -10});
    camera = &eye.add<Camera>();
    camera->halfHeight = kReferenceSize;
  }
  World world;
  Screen screen;  // the reference 1080 x 1920
  Camera* camera = nullptr;
};

TEST_F(CameraTest, MapsTheReferenceScreenOntoTheBoardPlane) {
  // Pixels count from the bottom left with y upwards. For {270, 1440}, x is halfway from the
  // centre to the left edge, so 3.75 / 2 = 1.875 to the left, and y is halfway to the top.
  const struct {
    Vec2 pixels;
    Vec3 world;
  } cases[] = {
      {{540, 960}, {1.5f, -2, 0}},                                 // centre: the camera's x, y
      {{540, 1920}, {1.5f, -2 + kReferenceSize, 0}},               // top edge
      {{0, 960}, {1.5f - 3.75f, -2, 0}},                           // left edge
      {{1080, 0}, {1.5f + 3.75f, -2 - kReferenceSize, 0}},         // bottom-right corner
      {{270, 1440}, {1.5f - 1.875f, -2 + kReferenceSize / 2, 0}},  // a quarter in
  };
  for (const auto& c : cases) {
    // The second argument is the distance in front of the camera: from z -10, a depth of 10 lands
    // on the plane z = 0.
    const Vec3 w = camera->screenToWorld(c.pixels, 10);
    EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.pixels.x << "," << c.pixels.y;
    EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.pixels.x << "," << c.pixels.y;
    EXPECT_FLOAT_EQ(w.z, 0);
  }
}

TEST_F(CameraTest, WorldToScreenRoundTripsOnOtherScreens) {
  for (const Screen s : {Screen(720, 1280), Screen(1080, 2340), Screen(1536, 2048)}) {
    screen = s;
    camera->halfHeight = 8.125f;
    for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{-3.6f, 4.2f, 0}, Vec3{2.4f, -7.9f, 5}}) {
      const Vec3 px = camera->worldToScreen(p);
      // The returned z is the depth from the camera, which the way back needs to restore the world
      // z.
      EXPECT_FLOAT_EQ(px.z, p.z + 10);
      const Vec3 back = camera->screenToWorld(px.xy(), px.z);
      EXPECT_NEAR(back.x, p.x, 1e-4);
      EXPECT_NEAR(back.y, p.y, 1e-4);
      EXPECT_NEAR(back.z, p.z, 1e-5);
    }
  }
}

// An empty screen has no size to divide by, so both directions fall back to fixed answers: the
// camera's centre and pixel {0, 0}.
TEST_F(CameraTest, EmptyScreenGivesTheCameraCentreNotNaN) {
  screen.setSize(0, 0);
  const Vec3 w = camera->screenToWorld({100, 100}, 10);
  EXPECT_EQ(w, (Vec3{1.5f, -2, 0}));
  EXPECT_EQ(camera->worldToScreen({3, 3, 0}).xy(), (Vec2{0, 0}));
}

TEST_F(CameraTest, WithoutAScreenServiceUsesTheReferenceScreenAndSaysSoOnce) {
  world.services().withdraw<Screen>();
  Log log;
  log.setEchoToStderr(false);
  world.services().provide(log);
  LogCapture capture(log);
  EXPECT_NEAR(camera->screenToWorld({0, 960}, 10).x, 1.5f - 3.75f, 1e-4);
  // A second conversion, made only to show that the message is not repeated.
  camera->screenToWorld({0, 0}, 10);
  EXPECT_EQ(capture.count("no screen service"), 1u);
}

TEST(CameraFindMain, PrefersTheFlaggedCameraThenTheFirstEnabled) {
  World world;
  EXPECT_EQ(Camera::findMain(world), nullptr);

  Camera& disabled = world.create("disabled").add<Camera>();
  disabled.setEnabled(false);
  SceneObject& hiddenParent = world.create("hidden");
  Camera& inactiveFlagged = hiddenParent.createChild("cam").add<Camera>();
  // Flagged but under an inactive parent, so it must be passed over despite the flag.
  inactiveFlagged.isMain = true;
  hiddenParent.setActive(false);
  Camera& first = world.create("first").add<Camera>();
  Camera& flagged = world.create("ui").createChild("flagged").add<Camera>();

  EXPECT_EQ(Camera::findMain(world), &first);
  flagged.isMain = true;
  EXPECT_EQ(Camera::findMain(world), &flagged);
  flagged.setEnabled(false);
  // The flag on a disabled camera counts for nothing, and the choice returns to the first usable
  // one.
  EXPECT_EQ(Camera::findMain(world), &first);
}

}  // namespace
}  // namespace eng
