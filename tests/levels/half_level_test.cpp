/*
 * Drags lower picture halves onto upper ones and checks how the level lays out, judges and
 * finishes such a puzzle. Index k means the same picture in both sprite groups and in the
 * completions, but the lower tiles are shuffled, so tests find them by CorrectId and not by
 * position. On release the first upper half in authored order that overlaps the dragged box judges
 * the drop. A match joins within kJoinSeconds and any other drop sends the half home within
 * kReturnSeconds, so tests run frames past those times before they check positions.
 */
#include "levels/half_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/game_constant.h"
#include "levels/tile_parts.h"
#include "platform/gfx/sprite_view.h"
#include "platform/shapes/shape.h"
#include "tests/levels/special_level_fixture.h"

namespace glyph::testing {
namespace {

class HalfLevelTest : public SpecialLevelTest {
 protected:
  HalfLevel& startLevel(std::string_view path = "Scenes/levels/special/half_01") { return begin<HalfLevel>(path); }
  // The lower half that completes upper half k.
  static TileDesp* lowerOf(const HalfLevel& level, int k) {
    // Searches by id because the shuffle makes the list index meaningless. Callers use the result
    // unchecked, so k has to be below the level's pair count.
    for (TileDesp* t : level.lowerHalves())
      if (t->CorrectId == k) return t;
    return nullptr;
  }
  // Keeps the order of the list and does not sort, so comparing the result with ascending columns
  // also proves that the list runs from left to right.
  static std::vector<float> xs(const std::vector<TileDesp*>& tiles) {
    std::vector<float> out;
    for (const TileDesp* t : tiles) out.push_back(at(t).x);
    return out;
  }
  // Works because upper half k sits at index k. It runs one step past the join, so the next drag
  // begins when the tiles have settled.
  void join(HalfLevel& level, int k) {
    drag(at(lowerOf(level, k)), at(level.upperHalves()[static_cast<std::size_t>(k)]));
    run(HalfLevel::kJoinSeconds + kStep);
  }
};

// A size mismatch ends this helper before it indexes past the shorter list; the calling test goes
// on, as a fatal assertion leaves only the function it is in.
void expectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], kEps) << "column " << i;
}

struct LayoutCase {
  int pairs;
  std::vector<float> xs;
};

// The fixture already has the test base class, so parameters come through the interface alone;
// TestWithParam would bring in that base a second time.
class HalfLevelLayout : public HalfLevelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HalfLevelLayout, AllThreeRowsShareCentredColumns) {
  const LayoutCase& c = GetParam();
  // Loaded but not started, so that the data can still be changed before the tiles are laid out
  // from it.
  HalfLevel& level = load<HalfLevel>("Scenes/levels/special/half_01");
  // A fourth pair for the wider row, from the same kind of pictures.
  while (level.pairCount() < c.pairs) {
    const eng::Sprite whole{"emoji:🍓", {}, {1.6f, 1.6f}};
    // The three lists have to grow together: an index present in one and absent in another would
    // be a pair without its half or its finished picture.
    level.Group[0].content.push_back(whole.upperHalf());
    level.Group[1].content.push_back(whole.lowerHalf());
    level.Completions.push_back(whole);
  }
  start(level);
  frame();

  expectNear(xs(level.upperHalves()), c.xs);
  std::vector<float> down = xs(level.lowerHalves());
  expectNear(down, c.xs);  // the shuffled order is the displayed order
  std::vector<float> slots;
  for (const eng::SceneObject* s : level.slotMarkers()) slots.push_back(s->worldPosition().x);
  expectNear(slots, c.xs);

  // Only the columns are computed. Each row takes its height from an object in the scene: the
  // upper row's parent, the tile template and the slot template.
  const float upY = level.object().findChild("up half")->worldPosition().y;
  const float downY = level.tileTemplate()->object().worldPosition().y;
  const float slotY = level.slotTemplate()->worldPosition().y;
  for (std::size_t i = 0; i < level.upperHalves().size(); ++i) {
    EXPECT_EQ(level.upperHalves()[i]->CorrectId, static_cast<int>(i)) << "upper halves keep their authored order";
    EXPECT_NEAR(at(level.upperHalves()[i]).y, upY, kEps);
    EXPECT_NEAR(at(level.lowerHalves()[i]).y, downY, kEps);
    EXPECT_NEAR(level.slotMarkers()[i]->worldPosition().y, slotY, kEps);
  }
  // The shuffle may neither lose nor double a tile: sorted, the ids of four pairs have to read 0,
  // 1, 2, 3.
  std::vector<int> ids;
  for (const TileDesp* t : level.lowerHalves()) ids.push_back(t->CorrectId);
  std::sort(ids.begin(), ids.end());
  for (int k = 0; k < c.pairs; ++k) EXPECT_EQ(ids[static_cast<std::size_t>(k)], k);
}

INSTANTIATE_TEST_SUITE_P(Pairs, HalfLevelLayout,
                         ::testing::Values(LayoutCase{3, {-2.4f, 0.0f, 2.4f}},
                                           LayoutCase{4, {-3.6f, -1.2f, 1.2f, 3.6f}}));

TEST_F(HalfLevelTest, EveryContentLevelLaysOutAndRestartsFromItsData) {
  for (const char* path :
       {"Scenes/levels/special/half_01", "Scenes/levels/special/half_02", "Scenes/levels/special/half_03",
        "Scenes/levels/special/half_04", "Scenes/levels/special/half_05"}) {
    HalfLevel& level = startLevel(path);
    ASSERT_EQ(level.pairCount(), 3) << path;
    ASSERT_EQ(level.Completions.size(), 3u) << path;
    for (int k = 0; k < 3; ++k) {
      const eng::Sprite& up = level.upperHalves()[static_cast<std::size_t>(k)]->image;
      const eng::Sprite& down = lowerOf(level, k)->image;
      EXPECT_EQ(up.texture, down.texture) << path << ": both halves are cut from one picture";
      EXPECT_EQ(up.texture, level.Completions[static_cast<std::size_t>(k)].texture) << path;
      // The bottom edge of the upper region and the top edge of the lower one are the same cut
      // through the texture, so they are compared exactly.
      EXPECT_EQ(up.region.v1, down.region.v0) << path << ": the halves meet";
    }
    // Counted before the second start on the same level; tiles left over from the first start
    // would raise the number.
    const std::size_t children = level.object().childCount();
    start(level);
    frame();
    EXPECT_EQ(level.upperHalves().size(), 3u);
    EXPECT_EQ(level.object().childCount(), children) << path << ": a restart replaces the tiles, it adds none";
  }
}

TEST_F(HalfLevelTest, ACorrectDropCompletesThePictureForGood) {
  HalfLevel& level = startLevel();
  TileDesp* up = level.upperHalves()[1];
  TileDesp* down = lowerOf(level, 1);
  // Let go a little off the target, so the later position check proves that the join moves the
  // half exactly onto the picture.
  drag(at(down), at(up) + eng::Vec3{0.3f, -0.3f, 0});
  EXPECT_EQ(level.heldHalf(), nullptr);
  EXPECT_FALSE(level.touchDown);
  run(HalfLevel::kJoinSeconds + kStep);

  // The upper tile alone shows the finished picture, enlarged, while the lower tile is emptied and
  // lies on the same spot.
  EXPECT_EQ(pictureOf(*up)->sprite, level.Completions[1]);
  EXPECT_EQ(up->object().localScale(), (eng::Vec3{1.5f, 1.5f, 1.5f}));
  EXPECT_TRUE(pictureOf(*down)->sprite.empty());
  EXPECT_NEAR(distance(at(down), at(up)), 0.0f, kEps);
  // With both shapes off, a press at this place finds no tile, which the attempt to pick it up
  // below relies on.
  EXPECT_FALSE(shapeOf(*up)->enabled());
  EXPECT_FALSE(shapeOf(*down)->enabled());
  ASSERT_EQ(level.completed().size(), 1u);
  EXPECT_FALSE(level.object().findChild("cross")->activeFlag());

  press(at(up));
  EXPECT_EQ(level.heldHalf(), nullptr) << "a completed picture cannot be picked up";
  release(at(up));
  EXPECT_EQ(successes(), 0);
}

struct WrongDrop {
  const char* name;
  int pair;          // the lower half dragged
  int upper;         // the upper half aimed at; -1: the board's origin
  eng::Vec3 offset;  // from there
};

class HalfLevelWrongDrop : public HalfLevelTest, public ::testing::WithParamInterface<WrongDrop> {};

TEST_P(HalfLevelWrongDrop, ShowsTheCrossAndSendsTheHalfHome) {
  HalfLevel& level = startLevel();
  const WrongDrop& c = GetParam();
  TileDesp* down = lowerOf(level, c.pair);
  // Read from the tile before the drag, since the shuffle decides which column it starts in.
  const eng::Vec3 home = at(down);
  const eng::Vec3 target =
      c.upper >= 0 ? at(level.upperHalves()[static_cast<std::size_t>(c.upper)]) + c.offset : c.offset;
  drag(home, target);

  const eng::SceneObject* cross = level.object().findChild("cross");
  EXPECT_TRUE(cross->activeFlag());
  EXPECT_NEAR(distance(cross->worldPosition(), target), 0.0f, 0.02f) << "the cross marks where the half was let go";
  run(HalfLevel::kReturnSeconds + kStep);
  EXPECT_NEAR(distance(at(down), home), 0.0f, kEps) << "back on its own slot";
  EXPECT_TRUE(shapeOf(*down)->enabled());
  EXPECT_TRUE(level.completed().empty());
  // Unlike a drawing level's hidden parts, a refused half stays in play, so its shape is on again
  // and neither the completed list nor the success count has changed.
  EXPECT_EQ(successes(), 0) << "a wrong drop is not reported";
  // No input happens in between: the cross has to disappear by itself.
  run(0.6f);
  EXPECT_FALSE(cross->activeFlag());
}

// In the last case the half of picture 2 is let go at x = 1.2, midway between upper half 1 at 0
// and its own at 2.4. It overlaps both, number 1 comes first in the list and does not match, so
// the drop is refused.
INSTANTIATE_TEST_SUITE_P(Drops, HalfLevelWrongDrop,
                         ::testing::Values(WrongDrop{"OnAnotherPicture", 0, 2, {0, 0, 0}},
                                           WrongDrop{"OnEmptySpace", 0, -1, {0.5f, 4.5f, 0}},
                                           // Overlapping its own upper half and an earlier one: the first
                                           // in authored order judges.
                                           WrongDrop{"AcrossTwoPicturesTheFirstJudges", 2, 1, {1.2f, 0, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HalfLevelTest, TouchingBoxesCountAsADropOnThePicture) {
  HalfLevel& level = startLevel();
  TileDesp* down = lowerOf(level, 2);
  // Filled in by canPlace: the upper half that was hit, or null if there is none.
  TileDesp* endTile = nullptr;
  // Both boxes are as wide: centres one width apart touch along an edge.
  const float width = boxOf(*down)->size().x;
  // The tile is placed directly, without a drag, so the overlap rule is tested at an exact
  // distance.
  down->object().setWorldPosition(at(level.upperHalves()[2]) + eng::Vec3{width, 0, 0});
  EXPECT_TRUE(level.canPlace(*down, endTile));
  EXPECT_EQ(endTile, level.upperHalves()[2]);
  // A gap of 0.01 is enough to miss. The pointer still holds the tile from the call before, so the
  // null check shows that a miss clears it.
  down->object().setWorldPosition(at(level.upperHalves()[2]) + eng::Vec3{width + 0.01f, 0, 0});
  EXPECT_FALSE(level.canPlace(*down, endTile));
  EXPECT_EQ(endTile, nullptr);
}

TEST_F(HalfLevelTest, SolvingEveryPairSucceedsOnceAndStoresTheTutorialKey) {
  HalfLevel& level = startLevel();
  // Solved in the order 2, 0, 1: success must not depend on going from left to right, and it has
  // to wait for the third pair.
  join(level, 2);
  join(level, 0);
  EXPECT_EQ(successes(), 0);
  EXPECT_TRUE(finger->activeFlag()) << "the tutorial is still due";
  join(level, 1);
  EXPECT_TRUE(level.success);
  EXPECT_EQ(successes(), 1);
  EXPECT_EQ(stored(GameConstant::HalfLevelTutor), 1);
  EXPECT_FALSE(finger->activeFlag());

  run(0.5f);
  const std::vector<float> before = xs(level.lowerHalves());
  // Starts well below the first picture, and after success no lower half may follow the drag or
  // change its column.
  drag(at(level.upperHalves()[0]) + eng::Vec3{0, -4, 0}, {0, 4, 0});
  run(0.5f);
  EXPECT_EQ(xs(level.lowerHalves()), before);
  EXPECT_EQ(successes(), 1) << "success is reported exactly once";
}

TEST_F(HalfLevelTest, TheTutorialShowsTheNextOpenPairAfterEveryDrop) {
  HalfLevel& level = startLevel();
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(lowerOf(level, 0))), 0.0f, kEps);
  // The finger first waits for 0.2 s and then travels for 1 s, so at this time it has just arrived
  // and has not yet jumped back to the start.
  run(0.2f + 1.0f);
  EXPECT_NEAR(distance(finger->worldPosition(), at(level.upperHalves()[0])), 0.0f, 0.02f)
      << "the finger reaches the picture";

  join(level, 0);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(lowerOf(level, 1))), 0.0f, kEps) << "on to the next pair";

  // A wrong drop of pair 2: after the return the finger still shows pair 1.
  drag(at(lowerOf(level, 2)), {0, 4.5f, 0});
  EXPECT_FALSE(finger->activeFlag()) << "picking up stops the tutorial";
  // The finger comes back only after the refused half has flown home. Pair 1 is the first one
  // still open, whichever pair was tried last.
  run(HalfLevel::kReturnSeconds + kStep);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(lowerOf(level, 1))), 0.0f, kEps);
}

TEST_F(HalfLevelTest, OnceLearntTheFingerComesOnlyWithAGrantedHint) {
  // Has to be stored before the start, because a level that finds the tutorial unlearnt shows the
  // finger at once.
  engine.store().setInt(GameConstant::HalfLevelTutor, 1);
  HalfLevel& level = startLevel();
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(false);
  run(0.3f);
  EXPECT_FALSE(finger->activeFlag());
  join(level, 0);
  EXPECT_FALSE(finger->activeFlag());
  // A granted hint brings the finger out although the tutorial is stored as learnt, and it skips
  // pair 0, which has been joined.
  level.OnHintVideoClose(true);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(lowerOf(level, 1))), 0.0f, kEps);
}

TEST_F(HalfLevelTest, APressOverAButtonPicksNothingUp) {
  HalfLevel& level = startLevel();
  TileDesp* down = lowerOf(level, 0);
  const eng::Vec3 home = at(down);
  // The button lies on the tile itself, so the press hits both and the button has to win; the rest
  // of the drag then moves nothing.
  buttonAt(home);
  frame();
  drag(home, at(level.upperHalves()[0]));
  EXPECT_NEAR(distance(at(down), home), 0.0f, kEps);
  EXPECT_TRUE(level.completed().empty());
}

TEST_F(HalfLevelTest, APickUpStopsAHalfFlyingHomeWhereItIs) {
  HalfLevel& level = startLevel();
  TileDesp* first = lowerOf(level, 0);
  const eng::Vec3 home = at(first);
  drag(home, {0, 4.5f, 0});
  // A single frame into the return, so the half is still far from home when the next press
  // interrupts it.
  frame();
  // Picking up another half kills the running tweens, the return of the first one included, which
  // leaves that half where this frame put it.
  press(at(lowerOf(level, 1)));
  const eng::Vec3 stopped = at(first);
  run(0.5f);
  // Compared exactly, because no tween may touch the half any more during this half second.
  EXPECT_EQ(at(first), stopped);
  EXPECT_GT(distance(stopped, home), 0.5f);
  EXPECT_FALSE(level.object().findChild("cross")->activeFlag()) << "the cross does not freeze on the board";
  // It can still be picked up where it stopped and dropped home.
  release(at(lowerOf(level, 1)));
  // The drag starts at the place where the half was stopped: its shape has to be enabled there,
  // although it never got home.
  drag(stopped, at(level.upperHalves()[0]));
  run(HalfLevel::kJoinSeconds + kStep);
  EXPECT_EQ(level.completed().size(), 1u);
}

TEST(HalfLevelEditor, EditorInitShapesTheDataForThreePairs) {
  // Marks the data from before the call: wherever this sprite is still found afterwards, the old
  // entry was kept.
  const eng::Sprite pic{"emoji:🍦", {}, {1, 1}};
  struct Case {
    std::vector<std::size_t> group;  // content lengths before
    std::size_t completions;
    std::vector<std::size_t> groupAfter;
    bool firstKept;  // entry 0's pictures survive
  };
  // With two groups, each is judged by itself: three pictures are kept, two are not. Any other
  // number of groups, such as one or three, discards them all, even those of the right length. The
  // completions survive only if there are exactly three.
  for (const Case& c : {Case{{}, 0, {3, 3}, false}, Case{{3, 2}, 3, {3, 3}, true}, Case{{3}, 5, {3, 3}, false},
                        Case{{3, 3, 3}, 3, {3, 3}, false}}) {
    HalfLevel level;
    for (std::size_t n : c.group) level.Group.push_back(SpriteContainer{std::vector<eng::Sprite>(n, pic)});
    level.Completions.assign(c.completions, pic);
    level.EditorInit();
    ASSERT_EQ(level.Group.size(), c.groupAfter.size());
    for (std::size_t i = 0; i < c.groupAfter.size(); ++i) EXPECT_EQ(level.Group[i].content.size(), c.groupAfter[i]);
    EXPECT_EQ(level.Group[0].content[0] == pic, c.firstKept);
    // Holds for {3, 2} as well: the short group is replaced by empty pictures and not filled up,
    // so its old first picture is gone too.
    EXPECT_TRUE(level.Group[1].content[0].empty());
    ASSERT_EQ(level.Completions.size(), 3u);
    EXPECT_EQ(level.Completions[0] == pic, c.completions == 3);
  }
}

}  // namespace
}  // namespace glyph::testing
