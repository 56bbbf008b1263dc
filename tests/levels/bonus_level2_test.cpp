/*
 * Plays the sorting level on a headless board: one picture at a time waits in a zone, and the test
 * drags it to one of two areas. A right drop counts the picture at once and puts the next one in
 * the zone while the first still flies to its slot; a wrong one shows the cross and sends the same
 * picture back. Because a release changes the waiting picture and the counts, the helpers read
 * both before they drag. The finished rows and the success count are checked after the flights
 * have ended.
 */
#include "levels/bonus_level2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/game_constant.h"
#include "levels/tile_parts.h"
#include "platform/base/log.h"
#include "tests/levels/special_level_fixture.h"

namespace glyph::testing {
namespace {

constexpr const char* kLandAndSea = "Scenes/levels/bonus/bonus2_01";

class BonusLevel2Test : public SpecialLevelTest {
 protected:
  BonusLevel2& startLevel(std::string_view path = kLandAndSea) { return begin<BonusLevel2>(path); }
  using SpecialLevelTest::at;
  // For the areas and the waiting zone. Declaring it would hide the base's at() for tiles, which
  // the using line above brings back.
  static eng::Vec3 at(const eng::SceneObject* o) { return o->worldPosition(); }
  // An id of 0 belongs to the first area and any other id to the second, the same split
  // belongsToSecondArea() makes; other() is its mirror.
  static const eng::SceneObject* home(const BonusLevel2& level, const TileDesp* t) {
    return t->CorrectId == 0 ? level.firstArea() : level.secondArea();
  }
  static const eng::SceneObject* other(const BonusLevel2& level, const TileDesp* t) {
    return t->CorrectId == 0 ? level.secondArea() : level.firstArea();
  }
  static int filled(const BonusLevel2& level, const TileDesp* t) {
    return t->CorrectId == 0 ? level.sortedIntoFirst() : level.sortedIntoSecond();
  }
  static eng::Vec3 nextSlot(const BonusLevel2& level, const TileDesp* t) {
    // The counts leave out the example in slot 0, hence the + 1: with nothing sorted the next slot
    // is 1, and with two sorted it is 3.
    return level.slotPosition(*home(level, t), filled(level, t) + 1);
  }
  // Drags the waiting picture to its area's next slot; answers the picture.
  const TileDesp* sortWaiting(BonusLevel2& level) {
    // Kept in a local because the release already puts another picture in the zone. nextSlot() too
    // is worked out before the drag raises the count.
    const TileDesp* waiting = level.waitingPicture();
    drag(at(waiting), nextSlot(level, waiting));
    return waiting;
  }
  bool held(BonusLevel2& level, const eng::Vec3 from) {
    press(from);
    moveTo(from + eng::Vec3{0.4f, 0.4f, 0});
    const bool holding = level.heldPicture() != nullptr;
    release(from + eng::Vec3{0.4f, 0.4f, 0});
    return holding;
  }

  eng::LogCapture log{engine.log()};
};

TEST(BonusLevel2Rules, SlotsLieAtCentredOffsets) {
  // Slots lie 1.6 apart around the area's centre, at (k - (n - 1) / 2) * 1.6: slot 0 of 4 is -1.5
  // * 1.6 = -2.4, and slot 1 of 3 is 0.
  const std::vector<float> four{-2.4f, -0.8f, 0.8f, 2.4f};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(BonusLevel2::slotOffsetX(k, 4), four[k], kEps);
  const std::vector<float> three{-1.6f, 0.0f, 1.6f};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(BonusLevel2::slotOffsetX(k, 3), three[k], kEps);
  EXPECT_FALSE(BonusLevel2::belongsToSecondArea(0));
  EXPECT_TRUE(BonusLevel2::belongsToSecondArea(1));
  EXPECT_TRUE(BonusLevel2::belongsToSecondArea(3));
}

TEST_F(BonusLevel2Test, StartsWithTheExamplesInPlaceAndOnePictureWaiting) {
  BonusLevel2& level = startLevel();
  ASSERT_EQ(level.offerOrder().size(), 8u);
  ASSERT_EQ(level.firstAreaPictures().size(), 4u);
  ASSERT_EQ(level.secondAreaPictures().size(), 4u);
  for (const auto& [tiles, area] : {std::pair{&level.firstAreaPictures(), level.firstArea()},
                                    std::pair{&level.secondAreaPictures(), level.secondArea()}}) {
    TileDesp* example = tiles->front();
    EXPECT_NEAR(distance(at(example), at(area) + eng::Vec3{-2.4f, 0, 0}), 0.0f, kEps);
    EXPECT_TRUE(example->object().activeFlag());
    EXPECT_FALSE(touchable(*example));
  }
  // offerOrder() holds the two examples as well, so of its eight entries 2 + 1 are active and five
  // are still hidden.
  int shown = 0;
  for (const TileDesp* t : level.offerOrder()) shown += t->object().activeFlag() ? 1 : 0;
  EXPECT_EQ(shown, 3) << "two examples and one waiting picture";
  ASSERT_NE(level.waitingPicture(), nullptr);
  EXPECT_NEAR(distance(at(level.waitingPicture()), at(level.waitingZone())), 0.0f, kEps);
  EXPECT_TRUE(touchable(*level.waitingPicture()));

  const std::size_t children = level.object().childCount();
  start(level);
  frame();
  EXPECT_EQ(level.object().childCount(), children) << "a restart replaces the pictures, it adds none";
}

TEST_F(BonusLevel2Test, SortingEveryPictureFillsBothRowsAndSucceedsOnce) {
  BonusLevel2& level = startLevel();
  std::set<const TileDesp*> offered;
  // Eight pictures less the two examples leave six to sort. The check at the top also runs after
  // the fifth has landed, so a success before the last picture would be caught.
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(successes(), 0);
    const TileDesp* sorted = sortWaiting(level);
    EXPECT_TRUE(offered.insert(sorted).second) << "each picture is offered once";
    run(BonusLevel2::kSortSeconds + kStep);
  }
  EXPECT_TRUE(level.success);
  EXPECT_EQ(successes(), 1);
  EXPECT_EQ(stored(GameConstant::BonusLevel2Tutor), 1);
  EXPECT_EQ(level.sortedIntoFirst(), 3);
  EXPECT_EQ(level.sortedIntoSecond(), 3);
  for (const auto& [tiles, area] : {std::pair{&level.firstAreaPictures(), level.firstArea()},
                                    std::pair{&level.secondAreaPictures(), level.secondArea()}}) {
    std::set<int> slots;
    for (const TileDesp* t : *tiles) {
      const eng::Vec3 p = at(t);
      EXPECT_NEAR(p.y, at(area).y, kEps);
      // Turns x back into a slot index: an offset of 0.8 gives (0.8 + 2.4) / 1.6 = 2, and rounding
      // takes up small float errors. In a set, two pictures on one slot would leave fewer than
      // four entries.
      slots.insert(static_cast<int>(std::lround((p.x - at(area).x + 2.4f) / 1.6f)));
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3})) << "a full row of four";
  }
  // The sixth sort must end the level without looking for a seventh picture.
  EXPECT_FALSE(log.contains("there is no tile to show"));

  drag(at(level.offerOrder()[0]), {0, -3.7f, 0});
  run(0.5f);
  EXPECT_EQ(successes(), 1) << "input is ignored after success";
}

struct WrongCase {
  const char* name;
  bool otherArea;  // else a drop between the areas and the waiting zone
};

class BonusLevel2WrongDrop : public BonusLevel2Test, public ::testing::WithParamInterface<WrongCase> {};

TEST_P(BonusLevel2WrongDrop, ShowsTheCrossAndSendsThePictureBackToWait) {
  BonusLevel2& level = startLevel();
  const TileDesp* waiting = level.waitingPicture();
  // The other area's centre is a miss for this picture whichever category was dealt first, so the
  // case does not depend on the seed.
  const eng::Vec3 target = GetParam().otherArea ? at(other(level, waiting)) : eng::Vec3{0, -2, 0};
  drag(at(waiting), target);
  const eng::SceneObject* cross = level.object().findChild("cross");
  EXPECT_TRUE(cross->activeFlag());
  EXPECT_NEAR(distance(cross->worldPosition(), target), 0.0f, 0.02f);
  run(BonusLevel2::kReturnSeconds + kStep);
  EXPECT_NEAR(distance(at(waiting), at(level.waitingZone())), 0.0f, kEps);
  EXPECT_EQ(level.waitingPicture(), waiting) << "the same picture waits";
  EXPECT_EQ(level.sortedIntoFirst() + level.sortedIntoSecond(), 0);
  EXPECT_EQ(successes(), 0) << "a wrong drop is not reported";
}

INSTANTIATE_TEST_SUITE_P(Drops, BonusLevel2WrongDrop,
                         ::testing::Values(WrongCase{"OnTheOtherArea", true}, WrongCase{"OnNeitherArea", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BonusLevel2Test, TheNextPictureWaitsWhileTheSortedOneStillFlies) {
  BonusLevel2& level = startLevel();
  const TileDesp* first = level.waitingPicture();
  const eng::Vec3 slot = nextSlot(level, first);
  // Dropped 0.7 below the slot to leave a flight to watch; let go on the slot itself, the picture
  // would have nowhere to fly.
  drag(at(first), slot + eng::Vec3{0, -0.7f, 0});
  ASSERT_NE(level.waitingPicture(), nullptr);
  EXPECT_NE(level.waitingPicture(), first);
  EXPECT_TRUE(level.waitingPicture()->object().activeFlag());
  EXPECT_NEAR(distance(at(level.waitingPicture()), at(level.waitingZone())), 0.0f, kEps);
  EXPECT_GT(distance(at(first), slot), 0.1f) << "the sorted picture is still on its way";
  run(BonusLevel2::kSortSeconds + kStep);
  EXPECT_NEAR(distance(at(first), slot), 0.0f, kEps);
}

TEST_F(BonusLevel2Test, ExamplesAndSortedPicturesCannotBeDragged) {
  BonusLevel2& level = startLevel();
  const TileDesp* sorted = sortWaiting(level);
  run(BonusLevel2::kSortSeconds + kStep);
  for (const TileDesp* fixed :
       std::vector<const TileDesp*>{level.firstAreaPictures()[0], level.secondAreaPictures()[0], sorted}) {
    const eng::Vec3 place = at(fixed);
    EXPECT_FALSE(held(level, place));
    EXPECT_NEAR(distance(at(fixed), place), 0.0f, kEps);
  }
  // The counter-check: held() does report true for a picture that may be dragged, so the false
  // results above mean something.
  EXPECT_TRUE(held(level, at(level.waitingPicture()))) << "the waiting picture can";
}

// A pick-up kills every tween, the sorted picture's 0.1 s flight included.
TEST_F(BonusLevel2Test, APickUpRightAfterASortStillLandsTheSortedPicture) {
  BonusLevel2& level = startLevel();
  const TileDesp* first = level.waitingPicture();
  const eng::Vec3 slot = nextSlot(level, first);
  // An offset of 0.3 and -0.7 is about 0.76 from the slot, so a flight cut short would show
  // clearly below.
  drag(at(first), slot + eng::Vec3{0.3f, -0.7f, 0});
  const TileDesp* next = level.waitingPicture();
  press(at(next));
  EXPECT_EQ(level.heldPicture(), next);
  // Checked right after the press, which takes one frame of 1/64 s, well within the 0.1 s flight:
  // the pick-up must put the picture into its slot, not just stop it.
  EXPECT_NEAR(distance(at(first), slot), 0.0f, kEps) << "the sorted picture is in its slot";
  run(0.5f);
  EXPECT_NEAR(distance(at(first), slot), 0.0f, kEps);
  release(at(next));
}

TEST_F(BonusLevel2Test, APickUpStopsAPictureFlyingBackWhereItIsAndItCanBeTakenThere) {
  BonusLevel2& level = startLevel();
  const TileDesp* waiting = level.waitingPicture();
  drag(at(waiting), {2.5f, -2, 0});
  frame();
  const eng::Vec3 caught = at(waiting);
  // Makes sure the picture is still on its way; had it reached the zone, the press would be an
  // ordinary pick-up.
  EXPECT_GT(distance(caught, at(level.waitingZone())), 0.5f);
  press(caught);
  EXPECT_EQ(level.heldPicture(), waiting);
  run(0.5f);
  EXPECT_FALSE(level.object().findChild("cross")->activeFlag()) << "the cross does not freeze on the board";
  release(caught);
}

TEST_F(BonusLevel2Test, TheTutorialDragsTheWaitingPictureToItsNextFreeSlot) {
  BonusLevel2& level = startLevel();
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(level.waitingZone())), 0.0f, kEps);
  eng::Vec3 end = nextSlot(level, level.waitingPicture());
  run(0.2f + 1.0f);
  EXPECT_NEAR(distance(finger->worldPosition(), end), 0.0f, 0.02f);

  sortWaiting(level);
  ASSERT_TRUE(finger->activeFlag()) << "shown again at once for the next picture";
  EXPECT_NEAR(distance(finger->worldPosition(), at(level.waitingZone())), 0.0f, kEps);
  // Worked out again, because the zone now holds another picture and the sort may have filled a
  // slot in its row.
  end = nextSlot(level, level.waitingPicture());
  run(0.2f + 1.0f);
  EXPECT_NEAR(distance(finger->worldPosition(), end), 0.0f, 0.02f);

  drag(at(level.waitingPicture()), at(other(level, level.waitingPicture())));
  EXPECT_FALSE(finger->activeFlag());
  run(BonusLevel2::kReturnSeconds + kStep);
  EXPECT_TRUE(finger->activeFlag()) << "and after a wrong drop's return";
}

TEST_F(BonusLevel2Test, OnceLearntTheFingerComesOnlyWithAGrantedHint) {
  engine.store().setInt(GameConstant::BonusLevel2Tutor, 1);
  BonusLevel2& level = startLevel();
  EXPECT_FALSE(finger->activeFlag());
  sortWaiting(level);
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(false);
  frame();
  EXPECT_FALSE(finger->activeFlag());
  level.OnHintVideoClose(true);
  ASSERT_TRUE(finger->activeFlag());
  EXPECT_NEAR(distance(finger->worldPosition(), at(level.waitingZone())), 0.0f, kEps);
}

TEST_F(BonusLevel2Test, NothingLeftToOfferIsLogged) {
  BonusLevel2& level = load<BonusLevel2>(kLandAndSea);
  // Cut between load and start, as the start makes the pictures from Group. One entry a category
  // leaves the examples and nothing to offer.
  for (SpriteContainer& g : level.Group) g.content.resize(1);  // the examples only
  start(level);
  EXPECT_EQ(level.waitingPicture(), nullptr);
  EXPECT_TRUE(log.contains("there is no tile to show"));
}

TEST(BonusLevel2Editor, EditorInitShapesTheDataForTwoCategoriesOfFour) {
  const eng::Sprite pic{"emoji:🐄", {}, {1, 1}};
  struct Case {
    std::vector<std::size_t> before;
    bool firstKept;
  };
  // The first category's pictures survive only when there are exactly two categories: lengths 4, 3
  // keep it and turn the short second into four empty sprites, while one or three categories lose
  // it.
  for (const Case& c : {Case{{}, false}, Case{{4, 3}, true}, Case{{4}, false}, Case{{4, 4, 4}, false}}) {
    BonusLevel2 level;
    for (std::size_t n : c.before) level.Group.push_back(SpriteContainer{std::vector<eng::Sprite>(n, pic)});
    level.EditorInit();
    ASSERT_EQ(level.Group.size(), 2u);
    for (const SpriteContainer& g : level.Group) EXPECT_EQ(g.content.size(), 4u);
    EXPECT_EQ(level.Group[0].content[0] == pic, c.firstKept);
    EXPECT_TRUE(level.Group[1].content[0].empty());
  }
}

}  // namespace
}  // namespace glyph::testing
