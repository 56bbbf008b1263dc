/*
 * Checks how queued pointer events and scripts become one pointer state per frame. Each
 * beginFrame() takes the events that are due, and a press and its release never share a frame, so
 * a release may wait for the next one with whatever is queued behind it. Script steps can be given
 * in frames, seconds or world units; the last kind goes through a camera at delivery.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

// One letter per frame: 'p' pressed (and held), 'h' held, 'r' released,
// '.' up and idle.
std::string phases(Input& input, int frames) {
  std::string out;
  for (int i = 0; i < frames; ++i) {
    input.beginFrame();
    const PointerState& s = input.pointer();
    // These two rules hold in any frame: a press is also held, and a release is not.
    EXPECT_FALSE(s.pressed && !s.held) << "pressed without held on frame " << i;
    EXPECT_FALSE(s.released && s.held) << "released while held on frame " << i;
    out += s.pressed ? 'p' : s.released ? 'r' : s.held ? 'h' : '.';
  }
  return out;
}

struct PhaseCase {
  const char* name;
  PointerScript script;
  std::string expected;
};

// GoogleTest calls this to print the parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class InputPhases : public testing::TestWithParam<PhaseCase> {};

TEST_P(InputPhases, FollowTheScriptFrameByFrame) {
  Input input;
  input.play(GetParam().script);
  // The length of the expected string sets how many frames are played, so trailing dots check that
  // nothing follows.
  EXPECT_EQ(phases(input, static_cast<int>(GetParam().expected.size())), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, InputPhases,
    testing::Values(
        PhaseCase{"PressHoldRelease", PointerScript().atFrame(1).down({1, 1}).atFrame(4).up({1, 1}), ".phhr.."},
        PhaseCase{"TapInOneFrame", PointerScript().atFrame(1).tap({1, 1}), ".pr.."},
        PhaseCase{"TwoTapsInOneFrame", PointerScript().atFrame(1).tap({1, 1}).tap({2, 2}), ".prpr."},
        // At 60 frames a second, 0.05 s is frame 3 and 0.1 s frame 6.
        PhaseCase{"AtTimes", PointerScript().atTime(0.05).down({1, 1}).atTime(0.1).up({1, 1}), "...phhr."},
        // A release with nothing held and a second press while held only move.
        PhaseCase{
            "StrayTransitions",
            PointerScript().atFrame(1).up({1, 1}).atFrame(2).down({1, 1}).atFrame(3).down({2, 2}).atFrame(4).up({2, 2}),
            "..phr."}),
    [](const testing::TestParamInfo<PhaseCase>& row) { return std::string(row.param.name); });

// Five events arrive before one frame. The first frame takes the press and both moves, and stops
// at the release; the second takes the release and the move behind it. The tap is seen and ends at
// the last position.
TEST(Input, RawEventsQueuedInOneFrameKeepTheTapAndTheLastPosition) {
  Input input;
  input.pushEvent({PointerEvent::Kind::Down, {10, 10}});
  input.pushEvent({PointerEvent::Kind::Move, {20, 20}});
  input.pushEvent({PointerEvent::Kind::Move, {25, 25}});
  input.pushEvent({PointerEvent::Kind::Up, {30, 30}});
  input.pushEvent({PointerEvent::Kind::Move, {40, 40}});

  input.beginFrame(1.0);
  EXPECT_TRUE(input.pointer().pressed);
  EXPECT_EQ(input.pointer().position, (Vec2{25, 25}));  // moves up to the release that must wait

  input.beginFrame(1.016);
  EXPECT_TRUE(input.pointer().released);
  EXPECT_FALSE(input.pointer().held);
  EXPECT_EQ(input.pointer().position, (Vec2{40, 40}));
  // Two frames emptied the queue, so waiting events do not pile up.
  EXPECT_EQ(input.pending(), 0u);

  input.beginFrame(1.033);
  EXPECT_FALSE(input.pointer().released);
  EXPECT_EQ(input.pointer().position, (Vec2{40, 40}));  // kept while up
}

// The camera stands at x 2, y 3, so that world point is the middle of the 1080 x 1920 screen,
// pixel 540, 960.
class InputWorldSteps : public testing::Test {
 protected:
  InputWorldSteps() {
    world.services().provide(screen);
    world.services().provide(log);
    log.setEchoToStderr(false);
    SceneObject& eye = world.create("camera");
    eye.setLocalPosition({2, 3, -10});
    camera = &eye.add<Camera>();
    camera->halfHeight = 6.666667f;
  }
  World world;
  Screen screen;
  Log log;
  Camera* camera = nullptr;
};

TEST_F(InputWorldSteps, AreConvertedThroughTheCameraWhenDelivered) {
  Input input(&log);
  input.play(PointerScript()
                 .atFrame(0)
                 .down({2, 3}, PointerScript::Space::World)
                 .atFrame(1)
                 .move({2, 3}, PointerScript::Space::World),
             camera->weakAs<Camera>());
  input.beginFrame();
  EXPECT_NEAR(input.pointer().position.x, 540, 1e-3);
  EXPECT_NEAR(input.pointer().position.y, 960, 1e-3);

  // The camera moves before the second step is due: that step sees the move.
  camera->object().setLocalPosition({2 + 3.75f, 3, -10});
  // The camera went 3.75 to the right, half the view's width, so the same world point is now on
  // the left edge, at x 0.
  input.beginFrame();
  EXPECT_NEAR(input.pointer().position.x, 0, 1e-3);
  // The script has delivered its last step, which ends it.
  EXPECT_FALSE(input.scriptPlaying());
}

TEST_F(InputWorldSteps, WithoutACameraAreSkippedAndLogged) {
  Input input(&log);
  LogCapture capture(log);
  // No camera is passed along. The first step is dropped, and the release after it finds nothing
  // held.
  input.play(PointerScript().down({2, 3}, PointerScript::Space::World).up({0, 0}));
  input.beginFrame();
  EXPECT_FALSE(input.pointer().pressed);
  EXPECT_TRUE(capture.contains("step 1 is in world units but no camera"));
}

}  // namespace
}  // namespace eng
