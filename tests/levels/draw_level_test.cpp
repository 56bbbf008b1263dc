/*
 * Plays drawing levels through simulated presses and frames and checks that a tap inside a hidden
 * part's polygon reveals that part. Child 0 of the level's object is drawn from the start; the
 * later children keep an enabled polygon until they are tapped. The press does the revealing and
 * starts the bounce, while the release reports success or moves the tutorial finger on, so tests
 * call press and release apart where that order matters. The engine, the finger, the input helpers
 * and the success count come from the fixture base and are shared by the level under test and the
 * checks.
 */
#include "levels/draw_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_constant.h"
#include "platform/gfx/sprite_view.h"
#include "platform/shapes/physics2d.h"
#include "platform/shapes/polygon_shape.h"
#include "tests/levels/special_level_fixture.h"

namespace glyph::testing {
namespace {

constexpr const char* kFace = "Scenes/levels/draw/draw_01";

class DrawLevelTest : public SpecialLevelTest {
 protected:
  DrawLevel& startLevel(std::string_view path = kFace) { return begin<DrawLevel>(path); }
  // Index 0 is the part drawn from the start, so loops over the hidden parts begin at 1.
  static eng::SceneObject& part(const DrawLevel& level, std::size_t i) { return level.object().child(i); }
  static std::size_t parts(const DrawLevel& level) { return level.object().childCount(); }
  // Includes the part that starts out drawn: a fresh level gives 1, and one revealing tap makes it
  // 2.
  static int drawnCount(const DrawLevel& level) {
    int n = 0;
    for (std::size_t i = 0; i < parts(level); ++i) n += DrawLevel::isDrawn(part(level, i)) ? 1 : 0;
    return n;
  }
  // A part without a polygon also reads as off, so a false result does not prove that a shape is
  // there and disabled.
  static bool regionOn(const eng::SceneObject& p) {
    const auto* region = p.get<eng::PolygonShape>();
    return region && region->enabled();
  }
  // The largest distance of the part's scale from its rest scale over the next seconds.
  float bounce(const eng::SceneObject& p, eng::Vec3 rest, float seconds) {
    // Stays 0 for a part that never leaves its rest scale, which is how a tap without effect is
    // recognised.
    float most = 0;
    // Moves the engine on as a side effect, so after the call the bounce has been played and the
    // caller can check the final scale. Scales are sampled after each frame; a peak between two
    // frames is not seen.
    for (float t = 0; t < seconds; t += kStep) {
      frame();
      most = std::max(most, distance(p.localScale(), rest));
    }
    return most;
  }
};

TEST_F(DrawLevelTest, StartsWithOnlyTheFirstPartDrawnAndTheOthersWaitingToBeTapped) {
  DrawLevel& level = startLevel();
  // Two hidden parts are the least that the tests need, since several tap part 1 and then expect
  // the finger on part 2.
  ASSERT_GE(parts(level), 3u);
  EXPECT_TRUE(DrawLevel::isDrawn(part(level, 0)));
  for (std::size_t i = 1; i < parts(level); ++i) {
    EXPECT_FALSE(DrawLevel::isDrawn(part(level, i))) << part(level, i).name();
    EXPECT_TRUE(regionOn(part(level, i))) << part(level, i).name();
  }
  EXPECT_FALSE(level.checkSuccess());
  ASSERT_TRUE(finger->activeFlag()) << "the tutorial taps on the first hidden part";
  EXPECT_NEAR(distance(finger->worldPosition(), DrawLevel::tapPoint(part(level, 1))), 0.0f, kEps);
  // Compared in x and y alone, because the box is flat while the finger's position also has a
  // depth.
  const eng::Bounds box = part(level, 1).get<eng::PolygonShape>()->worldBounds();
  EXPECT_NEAR(distance(finger->worldPosition().xy(), box.center()), 0.0f, kEps) << "on the middle of its shape";
}

TEST_F(DrawLevelTest, ATapRevealsAHiddenPartOnceWithItsBounce) {
  DrawLevel& level = startLevel();
  eng::SceneObject& eye = part(level, 1);
  // Has to be read before the press: from then on the bounce changes the scale.
  const eng::Vec3 rest = eye.localScale();
  press(DrawLevel::tapPoint(eye));
  EXPECT_TRUE(DrawLevel::isDrawn(eye));
  EXPECT_FALSE(regionOn(eye)) << "it cannot be hit again";
  EXPECT_FALSE(finger->activeFlag()) << "the tap stops the tutorial";
  // One step longer than the bounce, so the last sampled frame lies past its end and the rest
  // check below does not catch the tail of the movement.
  const float swing = bounce(eye, rest, DrawLevel::kBounceSeconds + kStep);
  EXPECT_GT(swing, 0.01f);
  // The distance spans three axes, so it can exceed a swing of kBounce on one axis: the same swing
  // on all three gives about 1.73 times kBounce, still below the factor 2.
  EXPECT_LE(swing, DrawLevel::kBounce * 2.0f);
  EXPECT_NEAR(distance(eye.localScale(), rest), 0.0f, kEps) << "the bounce ends at rest";
  release(DrawLevel::tapPoint(eye));
  EXPECT_TRUE(finger->activeFlag()) << "the release shows the next part";
  EXPECT_NEAR(distance(finger->worldPosition(), DrawLevel::tapPoint(part(level, 2))), 0.0f, kEps);

  // The part's region has been off since the first tap, so this one finds nothing to reveal and
  // starts no bounce.
  tap(DrawLevel::tapPoint(eye));
  EXPECT_LT(bounce(eye, rest, DrawLevel::kBounceSeconds), kEps) << "tapping it again does nothing";
  EXPECT_EQ(drawnCount(level), 2);
}

TEST_F(DrawLevelTest, ATapOutsideEveryOutlineRevealsNothing) {
  DrawLevel& level = startLevel();
  std::vector<eng::Vec3> misses{{3.2f, -5, 0}, {0, 5, 0}};
  // The corners of each part's box that its outline (and every other) leaves out:
  // the regions follow the parts' shapes, not their boxes.
  for (std::size_t i = 1; i < parts(level); ++i) {
    const eng::Bounds b = part(level, i).get<eng::PolygonShape>()->worldBounds();
    const eng::Vec2 inset{0.02f, 0.02f};
    // The small inset puts each point inside the box, so a miss is due to the outline and not to
    // the box's edge. Corners covered by some shape are skipped, and all are gathered before the
    // first tap, while the regions are still on.
    for (eng::Vec2 corner : {b.min + inset, b.max - inset, eng::Vec2{b.min.x + 0.02f, b.max.y - 0.02f},
                             eng::Vec2{b.max.x - 0.02f, b.min.y + 0.02f}})
      if (!eng::pointQuery(engine.world(), corner)) misses.push_back(eng::Vec3{corner, 0});
  }
  // Two misses are fixed, so more than 4 means that at least three box corners were found outside
  // the outlines.
  ASSERT_GT(misses.size(), 4u) << "the outlines leave some box corners out";
  for (const eng::Vec3& at : misses) tap(at);
  EXPECT_EQ(drawnCount(level), 1);
  EXPECT_EQ(successes(), 0);
}

TEST_F(DrawLevelTest, SuccessComesOnceAtTheReleaseAfterTheLastPart) {
  DrawLevel& level = startLevel();
  const std::size_t last = parts(level) - 1;
  // Leaves exactly one part hidden, so the next press is the one that completes the drawing.
  for (std::size_t i = 1; i < last; ++i) tap(DrawLevel::tapPoint(part(level, i)));
  EXPECT_EQ(successes(), 0);
  press(DrawLevel::tapPoint(part(level, last)));
  // The condition already holds at the press, as the last part is now drawn; the success flag and
  // the report wait for the release.
  EXPECT_TRUE(level.checkSuccess());
  EXPECT_FALSE(level.success) << "not before the release";
  EXPECT_EQ(successes(), 0);
  release(DrawLevel::tapPoint(part(level, last)));
  EXPECT_TRUE(level.success);
  EXPECT_EQ(successes(), 1);
  EXPECT_EQ(stored(GameConstant::DrawLevelTutor), 1);
  // Another tap and half a second of frames give a repeated report the chance to show up.
  tap({0, 0, 0});
  run(0.5f);
  EXPECT_EQ(successes(), 1);
}

// The tap on a part kills every tween, the bounce of the part tapped just before included.
TEST_F(DrawLevelTest, ATapDuringAnotherPartsBounceLeavesBothAtRest) {
  DrawLevel& level = startLevel();
  eng::SceneObject& first = part(level, 1);
  eng::SceneObject& second = part(level, 2);
  const eng::Vec3 firstRest = first.localScale();
  const eng::Vec3 secondRest = second.localScale();
  press(DrawLevel::tapPoint(first));
  // Two frames bring the first part away from its rest scale, so the second tap arrives in
  // mid-bounce. A kill that left the scale as it was would fail the check on firstRest.
  frame();
  frame();
  release(DrawLevel::tapPoint(first));
  tap(DrawLevel::tapPoint(second));
  run(DrawLevel::kBounceSeconds + kStep);
  EXPECT_NEAR(distance(first.localScale(), firstRest), 0.0f, kEps);
  EXPECT_NEAR(distance(second.localScale(), secondRest), 0.0f, kEps);
}

TEST_F(DrawLevelTest, OnceLearntTheFingerComesOnlyWithAGrantedHint) {
  // Stored before the level starts, because the finger is expected to be absent right from the
  // start.
  engine.store().setInt(GameConstant::DrawLevelTutor, 1);
  DrawLevel& level = startLevel();
  EXPECT_FALSE(finger->activeFlag());
  tap(DrawLevel::tapPoint(part(level, 1)));
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(false);
  frame();
  EXPECT_FALSE(finger->activeFlag());
  // Part 1 has been tapped above, so the hint has to point at part 2, the first one still hidden.
  level.OnHintVideoClose(true);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), DrawLevel::tapPoint(part(level, 2))), 0.0f, kEps);
  EXPECT_EQ(drawnCount(level), 2) << "the hint reveals nothing";
}

TEST_F(DrawLevelTest, APressOverAButtonRevealsNothingButItsReleaseStillCounts) {
  DrawLevel& level = startLevel();
  const eng::Vec3 eye = DrawLevel::tapPoint(part(level, 1));
  buttonAt(eye);
  frame();
  press(eye);
  EXPECT_EQ(drawnCount(level), 1);
  release(eye);
  EXPECT_TRUE(finger->activeFlag()) << "the release asks for the tutorial as any release does";
}

TEST_F(DrawLevelTest, EveryContentLevelIsSolvedByTappingWhereTheHintPoints) {
  for (const char* path : {"Scenes/levels/draw/draw_01", "Scenes/levels/draw/draw_02", "Scenes/levels/draw/draw_03",
                           "Scenes/levels/draw/draw_04"}) {
    // The success count runs on across the levels of this loop, so each level is measured against
    // the count before it.
    const int before = successes();
    DrawLevel& level = startLevel(path);
    for (std::size_t i = 1; i < parts(level); ++i) {
      ASSERT_NEAR(distance(finger->worldPosition(), DrawLevel::tapPoint(part(level, i))), 0.0f, kEps) << path;
      // Taps where the finger is, not at a computed point, so a finger on the wrong place would
      // leave the level unsolved.
      tap(finger->worldPosition());
      EXPECT_TRUE(DrawLevel::isDrawn(part(level, i))) << path << ": " << part(level, i).name();
      // The first part plus i taps: after the tap on part 2, three parts are drawn.
      EXPECT_EQ(drawnCount(level), static_cast<int>(i) + 1) << path << ": one tap, one part";
    }
    EXPECT_EQ(successes(), before + 1) << path;
    // Solving a level stores the tutorial as learnt, and then the next level would start without
    // the finger that this loop follows.
    engine.store().setInt(GameConstant::DrawLevelTutor, 0);
    level.ReleaseGame();
  }
}

}  // namespace
}  // namespace glyph::testing
