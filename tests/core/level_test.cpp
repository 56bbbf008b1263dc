/*
 * Drives levels through a miniature game scene: the controller activates, restarts and switches
 * the test levels while frames of 0.125 s pass, and the checks read what the levels recorded. The
 * pointer cases lay extra panels over that scene and ask the active level whether a button takes
 * the touch. The later cases lean less on the controller: they cover seeded shuffling, a tile's
 * highlight and scale punch, tutorial flags in a memory store, and a scene file parsed into linked
 * components. Cases that look at a running level step one frame first and then take normal[0] as
 * the active one.
 */
#include "core/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_components.h"
#include "core/core_components.h"
#include "core/field_controller.h"
#include "core/game_constant.h"
#include "core/picture_sets.h"
#include "core/set_type.h"
#include "core/tile_desp.h"
#include "core/tutorial_key.h"
#include "platform/gfx/sprite_view.h"
#include "platform/resources/scene_loader.h"
#include "platform/store/memory_store.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "tests/core/game_scene.h"

namespace glyph::testing {
namespace {

TEST(Level, InitHidesTheFingerAndEveryFieldAndActivatesTheLevel) {
  GameScene s;
  s.frame();
  TestLevel& level = *s.normal[0];
  EXPECT_TRUE(level.object().activeFlag());
  EXPECT_EQ(level.finger, s.finger);
  EXPECT_FALSE(s.finger->activeFlag());
  for (std::size_t i = 0; i < s.fields->childCount(); ++i) EXPECT_FALSE(s.fields->child(i).activeFlag());
  // Exact counts, so a start that gave its sound or vibration twice would fail here too.
  EXPECT_EQ(s.sounds("select"), 1);
  EXPECT_EQ(s.engine.haptics().mediumImpacts(), 1u);

  // Dirty the state by hand so that the restart has something to undo; on a fresh level the checks
  // below would pass without any reset.
  level.success = true;
  level.touchDown = true;
  s.fields->child(0).setActive(true);
  s.game->OnRestartClick();
  EXPECT_FALSE(level.success);
  EXPECT_TRUE(level.touchDown) << "the base never touches touchDown";
  EXPECT_FALSE(s.fields->child(0).activeFlag());
}

TEST(Level, ReadsInputOncePerFrameOnlyWhileActive) {
  GameScene s;
  s.frame();
  // The first frame may already have polled, so later counts are measured from here and not from
  // zero.
  const int before = s.normal[0]->inputPolls;
  for (int i = 0; i < 5; ++i) s.frame();
  EXPECT_EQ(s.normal[0]->inputPolls, before + 5);
  EXPECT_EQ(s.normal[1]->inputPolls, 0);
  s.game->OnNextNormal();
  // Taken after the switch: from here five frames must add nothing to the old level. The new level
  // must then stand at exactly 5, which also means that the switch itself polled nothing.
  const int released = s.normal[0]->inputPolls;
  for (int i = 0; i < 5; ++i) s.frame();
  EXPECT_EQ(s.normal[0]->inputPolls, released);
  EXPECT_EQ(s.normal[1]->inputPolls, 5);
}

// The tile's tween is never handed to the level, so this shows that StopTutor reaches running
// tweens beyond its own tutorSequ. The sequence lasts 3 s and only 1.5 s pass in all, so it can be
// inactive at the end only because it was stopped.
TEST(Level, StopTutorStopsRunningTweensWhereTheyAre) {
  GameScene s;
  s.frame();
  TestLevel& level = *s.normal[0];
  eng::SceneObject& tile = s.engine.world().create("tile");
  s.engine.tweens().move(tile, {8, 0, 0}, 1.0f);
  level.tutorSequ = s.engine.tweens().sequence().appendInterval(3.0f);
  s.finger->setActive(true);
  s.run(0.5f);
  level.StopTutor();
  // Half of the 1 s move has passed, so the tile must be strictly between 0 and 8. The further
  // second would have finished the move, hence the exact comparison afterwards.
  const float stoppedAt = tile.worldPosition().x;
  s.run(1.0f);
  EXPECT_GT(stoppedAt, 0.0f);
  EXPECT_LT(stoppedAt, 8.0f);
  EXPECT_EQ(tile.worldPosition().x, stoppedAt);
  EXPECT_FALSE(s.finger->activeFlag());
  EXPECT_FALSE(level.tutorSequ.isActive());
}

// --- touches on the interface ---

class PointerOverInterface : public ::testing::Test {
 protected:
  // Builds the whole tree detached and hands it to the world last, so the panels arrive complete,
  // with the idle button already switched off.
  void SetUp() override {
    s.frame();
    auto canvas = std::make_unique<eng::SceneObject>("Panels");
    canvas->add<eng::Canvas>().setSortOrder(1);
    // A panel around a button in its corner, and one whose button is switched off.
    eng::SceneObject& panel = canvas->createChild("panel");
    place(panel, {400, 400}, {-200, 200});
    eng::SceneObject& button = panel.createChild("button");
    place(button, {80, 80}, {150, 150});
    button.add<eng::UiButton>();
    eng::SceneObject& idle = canvas->createChild("idle panel");
    place(idle, {400, 400}, {200, -300});
    eng::SceneObject& off = idle.createChild("button");
    place(off, {80, 80}, {0, 0});
    off.add<eng::UiButton>();
    off.setActive(false);
    s.engine.world().adopt(std::move(canvas));
  }
  // The offset counts from the parent's centre, so a button's place on the screen is the sum of
  // its panel's offset and its own.
  static void place(eng::SceneObject& obj, eng::Vec2 size, eng::Vec2 at) {
    auto& rect = obj.add<eng::UiRect>();
    rect.setSize(size);
    rect.setAnchorOffset({at.x, at.y, 0});
    obj.add<eng::UiImage>();
  }
  // The move is queued as an input event, and a frame has to process it before the level is asked;
  // without the frame the answer would be for the previous position.
  bool overButtonAt(eng::Vec2 screenPx) {
    s.engine.input().pushEvent({eng::PointerEvent::Kind::Move, screenPx});
    s.frame();
    return s.normal[0]->ifClickedUIButton();
  }

  GameScene s;
};

// A touch on a panel's bare area counts as taken when the panel holds an active button. A panel
// whose only button is inactive lets the touch through to the board.
TEST_F(PointerOverInterface, ButtonsAndPanelsHoldingOneTakeTheTouch) {
  // The screen is 1080 x 1920 at scale 1; the centre is (540, 960).
  struct Case {
    const char* where;
    eng::Vec2 at;
    bool expected;
  };
  // The first panel's centre is (540 - 200, 960 + 200) = (340, 1160), so it spans x 140 to 540 and
  // y 960 to 1360, and its button sits at (340 + 150, 1160 + 150) = (490, 1310). The idle panel's
  // centre is (740, 660), where its inactive button lies as well. The board point is outside both.
  const Case cases[] = {
      {"the panel's button", {490, 1310}, true},
      {"the panel away from its button", {240, 1060}, true},
      {"a panel whose button is off", {740, 660}, false},
      {"the board", {800, 1500}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(overButtonAt(c.at), c.expected) << c.where;
}

// --- shuffle ---

TEST(Shuffle, LeavesShortListsAloneAndReachesEveryPermutation) {
  GameRng rng(99);
  std::vector<int> empty;
  Shuffle(empty, rng);
  EXPECT_TRUE(empty.empty());
  std::vector<std::string> one{"only"};
  Shuffle(one, rng);
  EXPECT_EQ(one, std::vector<std::string>{"only"});

  // Three items have 3! = 6 orders, and 300 rounds from a fixed seed must meet them all. A swap
  // range that is one too short would show here: if an item could never stay in place, only 2 of
  // the 6 would appear. Each round starts from the ordered list, so one shuffle alone has to reach
  // each order.
  std::set<std::array<int, 3>> seen;
  for (int i = 0; i < 300; ++i) {
    std::array<int, 3> list{1, 2, 3};
    Shuffle(list, rng);
    // Sorting a copy shows that no item was lost or doubled, and leaves the shuffled order intact
    // for the set.
    std::array<int, 3> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::array<int, 3>{1, 2, 3}));
    seen.insert(list);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST(Shuffle, ALevelShufflesAlikeInRunsWithTheSameSeed) {
  // Each call builds its own scene, so nothing carries over between the two deals except the seed
  // a scene starts with.
  auto dealt = [] {
    GameScene s;
    s.frame();
    std::vector<int> deck(12);
    for (int i = 0; i < 12; ++i) deck[static_cast<std::size_t>(i)] = i;
    s.normal[0]->Shuffle(deck);
    return deck;
  };
  EXPECT_EQ(dealt(), dealt());
}

// --- tiles, fields, tutorials ---

TEST(TileDesp, SelectionHighlightsAndPunchesBackToScaleOne) {
  GameScene s;
  eng::SceneObject& obj = s.engine.world().create("tile");
  auto& renderer = obj.add<eng::SpriteView>();
  eng::SceneObject& highlight = obj.createChild("highlight");
  highlight.setActive(false);
  auto& tile = obj.add<TileDesp>();
  eng::Sprite pear;
  pear.texture = "emoji:🍐";

  // The second argument lands in both row and CorrectId, the third in colum; 3 and 1 differ so
  // that a mix-up shows.
  tile.SetData(pear, 3, 1);
  EXPECT_EQ(tile.row, 3);
  EXPECT_EQ(tile.colum, 1);
  EXPECT_EQ(tile.CorrectId, 3);
  EXPECT_EQ(renderer.sprite, pear);

  // A scale other than one makes the reset visible: selecting must set the scale to one before the
  // punch swings around it, or repeated selections could build up.
  obj.setLocalScale({2, 2, 2});
  tile.OnSelect();
  EXPECT_TRUE(highlight.activeFlag());
  EXPECT_EQ(obj.localScale(), eng::Vec3::one());
  // Samples four frames, 0.5 s, and keeps the largest deviation: it must be noticeable but within
  // a tenth, plus a little for rounding. After 0.25 s more the scale has to be exactly one again.
  float swing = 0;
  for (int i = 0; i < 4; ++i) {
    s.frame();
    swing = std::max(swing, std::abs(obj.localScale().x - 1.0f));
  }
  EXPECT_GT(swing, 0.01f);
  EXPECT_LE(swing, 0.1f + 1e-4f);
  s.run(0.25f);
  EXPECT_EQ(obj.localScale(), eng::Vec3::one());
  tile.OnUnselect();
  EXPECT_FALSE(highlight.activeFlag());

  FieldController& field = s.engine.world().create("field").add<FieldController>();
  // The second entry holds no tiles and must be passed over. Releasing clears only the drawn
  // sprite; the tile's image, row and CorrectId keep their values.
  field.AllTiles = {{{&tile}}, {{}}};
  field.ReleaseGame();
  EXPECT_TRUE(renderer.sprite.empty());
  EXPECT_EQ(tile.image, pear);
  EXPECT_EQ(tile.row, 3);
  EXPECT_EQ(tile.CorrectId, 3);
}

TEST(TutorialKey, DueUntilOneIsStored) {
  eng::MemoryStore store;
  EXPECT_TRUE(tutorialDue(store, GameConstant::HalfLevelTutor));
  // A stored 2 still leaves the tutorial due, so the rule looks for the value one and not merely
  // for a key that exists.
  store.setInt(GameConstant::HalfLevelTutor, 2);
  EXPECT_TRUE(tutorialDue(store, GameConstant::HalfLevelTutor));
  markTutorialDone(store, GameConstant::HalfLevelTutor);
  EXPECT_FALSE(tutorialDue(store, GameConstant::HalfLevelTutor));
  EXPECT_TRUE(tutorialDue(store, GameConstant::MemoLevelTutor)) << "each level type has its own key";
}

// --- scene files ---

TEST(CoreComponents, SceneFilesReachEveryAuthoredField) {
  GameScene s;
  // The loader resolves component type names through this registry, so both sets are registered
  // before the parse.
  registerCoreComponents(s.engine.registry());
  registerAdComponents(s.engine.registry());
  eng::SceneLoader loader(s.engine.resources(), s.engine.registry());
  // A reference is a path: "@field/a" is child a of field. The same form fills a component pointer
  // in AllTiles and an object pointer in HintBtn, and field refers to children that the text lists
  // after it.
  const auto scene = loader.parse(R"({"objects": [
    {"name": "field", "components": [{"type": "FieldController",
        "fields": {"AllTiles": [{"tiles": ["@field/a", "@field/b"]}, {"tiles": []}]}}],
     "children": [
       {"name": "a", "components": [{"type": "TileDesp",
           "fields": {"image": "emoji:🍎", "row": 2, "colum": 1, "CorrectId": 4}}]},
       {"name": "b", "components": [{"type": "TileDesp"}]}]},
    {"name": "controller", "components": [{"type": "GameManager",
        "fields": {"Fields": "@field", "fingerPreg": "@field/a", "HintBtn": "@field/b",
                   "allNormalLevels": [], "allSpecialLevels": []}}]},
    {"name": "ads", "components": [{"type": "VANTADManager"}]}
  ]})",
                                  "core.json");
  ASSERT_TRUE(scene.ok()) << (scene.errors.empty() ? "" : scene.errors[0].message);
  // Root objects keep the order of the text: 0 is field, 1 controller, 2 ads.
  const eng::SceneObject& field = *scene.objects[0];
  const auto* fc = field.get<FieldController>();
  ASSERT_NE(fc, nullptr);
  ASSERT_EQ(fc->AllTiles.size(), 2u);
  ASSERT_EQ(fc->AllTiles[0].tiles.size(), 2u);
  const TileDesp* a = fc->AllTiles[0].tiles[0];
  EXPECT_EQ(a, field.findChild("a")->get<TileDesp>());
  EXPECT_EQ(a->image.texture, "emoji:🍎");
  EXPECT_EQ(a->row, 2);
  EXPECT_EQ(a->colum, 1);
  EXPECT_EQ(a->CorrectId, 4);
  const auto* gm = scene.objects[1]->get<GameManager>();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->Fields, &field);
  EXPECT_EQ(gm->HintBtn, field.findChild("b"));
  EXPECT_NE(scene.objects[2]->get<VANTADManager>(), nullptr);
  const eng::EnumType* layouts = s.engine.registry().findEnum(typeid(SetType));
  ASSERT_NE(layouts, nullptr);
  EXPECT_EQ(layouts->values.size(), 8u);
}

// Pins the numbers, because renumbering would change the meaning of values already stored. Numbers
// may have gaps: 7 belongs to no layout, and its name is empty.
TEST(SetType, KeepsItsStoredNumbersAndNames) {
  EXPECT_EQ(static_cast<int>(SetType::Set_5_5_5), 5);
  EXPECT_EQ(static_cast<int>(SetType::Fill), 10);
  EXPECT_EQ(static_cast<int>(SetType::Memo), 11);
  EXPECT_EQ(setTypeName(SetType::Set_4_4_4), "Set_4_4_4");
  EXPECT_EQ(setTypeName(static_cast<SetType>(7)), "");
}

}  // namespace
}  // namespace glyph::testing
