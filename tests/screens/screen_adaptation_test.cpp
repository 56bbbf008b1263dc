/*
 * Checks how camera, canvas and header respond to the shape of the screen. Most cases go through
 * one parameterised test that builds a small scene by hand, runs the single frame in which the
 * fixes start, and compares the results with a table. The remaining tests cover a second canvas
 * fix, a screen without a size and the notch rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/camera.h"
#include "platform/ui/canvas.h"
#include "screens/canvas_screen_auto_fix.h"
#include "screens/ios_screen_header_fix.h"
#include "screens/main_camera_auto_fix.h"
#include "tests/screens/engine_fixture.h"

namespace glyph {
namespace {

// The size the scene gives the camera; a tablet keeps it.
constexpr float kSceneSize = 6.666667f;

// Expected values follow from the ratio r = height / width. Camera size is 7.5 * r / 2, so
// 1080x2340 gives r = 2.1667 and 8.125. Beyond 2.56 the ratio is capped: 1080x3000 gives 7.5 *
// 2.56 / 2 = 9.6. The canvas factor is the smaller of width / 1080 and height / 1920, so the
// tablet gets 2048 / 1920 = 1.0667 and not 1536 / 1080.
struct ScreenCase {
  const char* name;
  int width, height;
  float cameraSize;
  float canvasFactor;
  float scaleRatio;
};

class ScreenAdaptation : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenAdaptation, FitsCameraAndCanvasWhenTheSceneStarts) {
  const ScreenCase& c = GetParam();
  eng::Engine engine(testing::headlessOptions(c.width, c.height));
  // Attached before the frame, so that it catches what the fixes log as they start.
  eng::LogCapture log(engine.log());
  eng::SceneObject& cameraObject = engine.world().create("Main Camera");
  cameraObject.setLocalPosition({0, 0, -10});
  auto& camera = cameraObject.add<eng::Camera>();
  camera.isMain = true;
  camera.halfHeight = kSceneSize;
  cameraObject.add<MainCameraAutoFix>();
  eng::SceneObject& canvasObject = engine.world().create("Canvas");
  auto& canvas = canvasObject.add<eng::Canvas>();
  auto& fix = canvasObject.add<CanvasScreenAutoFix>();

  engine.frame(testing::kStep);

  EXPECT_NEAR(camera.halfHeight, c.cameraSize, 1e-3f);
  EXPECT_NEAR(canvas.scaleFactor(), c.canvasFactor, 1e-4f);
  EXPECT_NEAR(fix.scaleRatio, c.scaleRatio, 1e-4f);
  EXPECT_EQ(CanvasScreenAutoFix::instance(), &fix);
  EXPECT_TRUE(log.contains("device HW Ratio"));

  // Between 1.7 and 2.56 the field keeps its 7.5 units of width.
  const float r = static_cast<float>(c.height) / static_cast<float>(c.width);
  // The camera shows 2 * halfHeight units of height, and dividing by r turns that into width:
  // 16.25 / 2.1667 = 7.5 for the tall screen, but 19.2 / 2.7778 = 6.91 for the very tall one.
  const float visibleWidth = 2 * camera.halfHeight / r;
  if (r >= 1.7f && r <= 2.56f) {
    EXPECT_NEAR(visibleWidth, 7.5f, 1e-2f);
  } else if (r > 2.56f) {
    EXPECT_LT(visibleWidth, 7.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenAdaptation,
                         ::testing::Values(ScreenCase{"reference", 1080, 1920, 6.666667f, 1.0f, 1.0f},
                                           ScreenCase{"small", 720, 1280, 6.666667f, 0.6666667f, 0.6666667f},
                                           ScreenCase{"tall", 1080, 2340, 8.125f, 1.0f, 1.0f},
                                           ScreenCase{"tablet", 1536, 2048, kSceneSize, 1.0666667f, 1.0666667f},
                                           ScreenCase{"veryTall", 1080, 3000, 9.6f, 1.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.name); });

TEST(CanvasScreenAutoFix, TheFirstStartedStaysTheInstance) {
  eng::Engine engine(testing::headlessOptions(720, 1280));
  auto& first = engine.world().create("first").add<CanvasScreenAutoFix>();
  // This frame starts the first fix before the second one exists, which settles their order.
  engine.frame(testing::kStep);
  engine.world().create("second").add<CanvasScreenAutoFix>();
  engine.frame(testing::kStep);
  EXPECT_EQ(CanvasScreenAutoFix::instance(), &first);
}

// With 0x0 there is no ratio to compute, so the size set in the scene has to survive and the log
// has to say why.
TEST(MainCameraAutoFix, AnEmptyScreenLeavesTheCamera) {
  eng::Engine engine(testing::headlessOptions(0, 0));
  eng::LogCapture log(engine.log());
  auto& cameraObject = engine.world().create("Main Camera");
  auto& camera = cameraObject.add<eng::Camera>();
  camera.halfHeight = kSceneSize;
  cameraObject.add<MainCameraAutoFix>();
  engine.frame(testing::kStep);
  EXPECT_FLOAT_EQ(camera.halfHeight, kSceneSize);
  EXPECT_TRUE(log.contains("no screen size"));
}

TEST(IOSScreenHeaderFix, NotchedMeansAtLeastTwiceAsHighAsWide) {
  struct Case {
    int w, h;
    bool notch;
  };
  // 1080x2160 is exactly twice as high as wide and already counts. A width of 0 does not, although
  // 1920 is more than twice 0.
  for (const Case c : {Case{1080, 1920, false}, Case{1080, 2160, true}, Case{1080, 2340, true}, Case{1536, 2048, false},
                       Case{0, 1920, false}}) {
    EXPECT_EQ(IOSScreenHeaderFix::isNotchScreen(c.w, c.h), c.notch) << c.w << "x" << c.h;
  }
  eng::Engine engine(testing::headlessOptions(1080, 2340));
  auto& fix = engine.world().create("header").add<IOSScreenHeaderFix>();
  EXPECT_TRUE(fix.checkIfIosNotchScreen());
}

}  // namespace
}  // namespace glyph
