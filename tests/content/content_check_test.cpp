// The authored content as the game loads it: every level of both lists of
// the game scene has what its kind looks up, and the lists follow the level
// sequence (see docs/levels.md).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/game/game_session.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "levels/bonus_level1.h"
#include "levels/bonus_level2.h"
#include "levels/normallevel_manager.h"
#include "platform/resources/scene_loader.h"
#include "platform/resources/scene_read_ahead.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"
#include "tests/content/level_content.h"

namespace glyph {
namespace {

eng::EngineOptions headless() { return eng::EngineOptions::quiet(GLYPH_ASSET_DIR); }

// Every line gets its own leading break, so the list starts below the message it is streamed into,
// and an empty list adds nothing.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

// The game scene as the game reads it, kept outside any world: nothing wakes,
// so no service starts; the content is all there is.
class ContentCheck : public ::testing::Test {
 protected:
  // The components are registered before the load, because the loader builds them from this
  // registry. Load errors are reported without ending the test, so one run shows both these errors
  // and the content problems found in what did load.
  ContentCheck() : engine(headless()) {
    registerGameComponents(engine.registry());
    const eng::SceneLoader loader(engine.resources(), engine.registry());
    scene = loader.load(GameSession::kGameScene);
    for (const auto& e : scene.errors) ADD_FAILURE() << e.text();
    // The two nodes are found by name but the manager by its component, so the name of the
    // manager's root does not matter. A root that is absent leaves its pointer null, which the
    // tests check before they use the manager or the levels node.
    for (const auto& root : scene.objects) {
      if (root->name() == "Fields") fields = root.get();
      if (root->name() == "Levels") levels = root.get();
      if (auto* gm = root->get<GameManager>()) game = gm;
    }
  }

  // Gathers the problems of the whole list instead of stopping at the first. Each line starts with
  // the list's name and the index counted from 0, such as "normal 3 ", then the level's path; an
  // empty entry has no path to show and is reported by its index alone.
  std::vector<std::string> problems(const std::vector<Level*>& list, std::string_view listName) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string who = std::string(listName) + " " + std::to_string(i) + " ";
      if (!list[i]) {
        out.push_back(who + "is no level");
        continue;
      }
      for (const std::string& p : levelContentProblems(*list[i], fields))
        out.push_back(who + list[i]->object().path() + ": " + p);
    }
    return out;
  }

  // Declared before the scene and so destroyed after it: the loaded objects go away while the
  // engine whose resources and registry built them still exists.
  eng::Engine engine;
  eng::SceneLoader::Detached scene;
  // These three pointers borrow from the scene member, which owns the objects; they hold only as
  // long as it does.
  const eng::SceneObject* fields = nullptr;
  const eng::SceneObject* levels = nullptr;
  const GameManager* game = nullptr;
};

TEST_F(ContentCheck, EveryNormalLevelHasWhatItsKindLooksUp) {
  ASSERT_NE(game, nullptr) << "the game scene has no GameManager";
  const auto found = problems(game->allNormalLevels, "normal");
  EXPECT_TRUE(found.empty()) << joined(found);
}

TEST_F(ContentCheck, EverySpecialLevelHasWhatItsKindLooksUp) {
  ASSERT_NE(game, nullptr) << "the game scene has no GameManager";
  const auto found = problems(game->allSpecialLevels, "special");
  EXPECT_TRUE(found.empty()) << joined(found);
}

// The scene as text: every object's name, flags, transform and component
// kinds in order, then both level lists by their levels' paths.
std::string outline(const eng::SceneObject& o, const std::string& indent = "") {
  // Values inside the components are not part of the text, and of the scale only x is. Numbers are
  // written with six decimals, so a smaller difference does not show.
  std::string out = indent + o.name() + (o.activeFlag() ? "" : " (inactive)") + " at " +
                    std::to_string(o.localPosition().x) + "," + std::to_string(o.localPosition().y) + " turned " +
                    std::to_string(o.localRotation()) + " scaled " + std::to_string(o.localScale().x) + "\n";
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    // typeid on a reference gives the component's actual class. Its name depends on the compiler,
    // so an outline is only good for comparing with another one made by the same program, not for
    // storing.
    const eng::Component& c = o.component(i);
    out += indent + "  " + typeid(c).name() + (c.enabled() ? "\n" : " (disabled)\n");
  }
  // Two more spaces per depth make the nesting part of the comparison: the same objects under
  // another parent give a different text.
  o.forEachChild([&](const eng::SceneObject& child) { out += outline(child, indent + "  "); });
  return out;
}

// Two loads create different objects, so the level lists are compared by path and never by
// pointer. An empty entry is written as "nothing" and keeps its place in the order.
std::string outline(const eng::SceneLoader::Detached& scene) {
  std::string out;
  for (const auto& root : scene.objects) {
    out += outline(*root);
    if (const auto* gm = root->get<GameManager>())
      for (const auto* list : {&gm->allNormalLevels, &gm->allSpecialLevels})
        for (const Level* level : *list) out += "listed " + (level ? level->object().path() : "nothing") + "\n";
  }
  return out;
}

// Loads the scene a second time, now with files prepared by the read-ahead, and expects the same
// outline as the fixture's plain load.
TEST_F(ContentCheck, TheSceneReadAheadBuildsTheSameGame) {
  // A separate Resources over the same folder keeps the read-ahead away from the fixture's engine;
  // only the registry and the log are shared.
  eng::Resources resources(GLYPH_ASSET_DIR, engine.log());
  auto ahead = std::make_shared<eng::SceneReadAhead>(GLYPH_ASSET_DIR, GameSession::kGameScene);
  resources.useSceneReadAhead(ahead);
  const eng::SceneLoader loader(resources, engine.registry());
  const eng::SceneLoader::Detached again = loader.load(GameSession::kGameScene);
  ASSERT_TRUE(again.ok()) << again.errors.front().text();
  EXPECT_EQ(outline(again), outline(scene));
  // Equal outlines alone would also come out if the loader had ignored the read-ahead. A level
  // file that can no longer be taken shows that the loader took it from there.
  EXPECT_FALSE(ahead->take("Scenes/levels/normal/normal_01")) << "the loader read the level itself";
}

// The casts give null for a null level, so an empty entry counts as no bonus level.
bool isBonus(const Level* level) {
  return dynamic_cast<const BonusLevel1*>(level) || dynamic_cast<const BonusLevel2*>(level);
}

TEST_F(ContentCheck, TheListsFollowTheLevelSequence) {
  ASSERT_NE(game, nullptr);
  const auto& normal = game->allNormalLevels;
  const auto& special = game->allSpecialLevels;
  // The size checks do not stop the test, which is why the loops below are bounded by the real
  // sizes.
  EXPECT_GE(normal.size(), 40u);
  EXPECT_GE(special.size(), 16u);
  for (std::size_t i = 0; i < normal.size(); ++i) {
    const Level* level = normal[i];
    // Only the two bonus kinds and pair-linking belong in the normal list. The rule below works in
    // one direction: indices 5, 15, 25 and so on must hold a bonus level, but a bonus level may
    // also stand at other indices past the opening five.
    const bool normalKind = dynamic_cast<const NormallevelManager*>(level) || isBonus(level);
    EXPECT_TRUE(normalKind) << "normal " << i << " " << level->object().path() << " is a special kind";
    // The result page of every shown number ending in 5 offers a bonus level next.
    if (i % 10 == 5) {
      EXPECT_TRUE(isBonus(level)) << "normal " << i << " should be a bonus level";
    }
  }
  // Stricter than the check above, which would also let a bonus level through. The second
  // condition keeps a list shorter than five from being read past its end.
  for (std::size_t i = 0; i < 5 && i < normal.size(); ++i)
    EXPECT_TRUE(dynamic_cast<const NormallevelManager*>(normal[i])) << "the game opens with pair-linking levels";
  for (std::size_t i = 0; i < special.size(); ++i) {
    const Level* level = special[i];
    EXPECT_FALSE(dynamic_cast<const NormallevelManager*>(level) || isBonus(level))
        << "special " << i << " " << level->object().path() << " is a normal kind";
    // Compares the actual classes of neighbours only: a kind may return as soon as one level of
    // another kind has come between. The first entry has no neighbour before it.
    if (i > 0) {
      EXPECT_NE(typeid(*level), typeid(*special[i - 1])) << "special " << i << ": the kinds take turns";
    }
  }

  // Every level object is in exactly one list, once.
  ASSERT_NE(levels, nullptr);
  // A multiset keeps repeats, so the count tells apart a forgotten level (0), a proper one (1) and
  // one that is listed twice or stands in both lists (2).
  std::multiset<const Level*> listed(normal.begin(), normal.end());
  listed.insert(special.begin(), special.end());
  levels->forEachChild([&](const eng::SceneObject& o) {
    const Level* level = o.get<Level>();
    // Children that carry no level component may sit under the node and are passed over.
    if (!level) return;
    EXPECT_EQ(listed.count(level), 1u) << o.path() << " is listed " << listed.count(level) << " times";
  });
}

// The check itself, on levels with something missing: it names what is missing.
struct Broken {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* level;  // a scene file's text holding one level object
  const char* fields;
  // A piece of the expected message, not the whole of it.
  const char* expected;
};

// Takes WithParamInterface because ContentCheck is already a gtest fixture; TestWithParam would
// bring in a second Test base. Each case still runs the fixture's constructor, so the game scene
// is loaded for it as well.
class ContentCheckFinds : public ContentCheck, public ::testing::WithParamInterface<Broken> {};

// Both texts must parse without errors, so a case fails in the content check and not in the
// loader. Only the first object of each text is used.
TEST_P(ContentCheckFinds, WhatALevelLacks) {
  const eng::SceneLoader loader(engine.resources(), engine.registry());
  auto fieldsScene = loader.parse(GetParam().fields, "fields.json");
  auto levelScene = loader.parse(GetParam().level, "level.json");
  ASSERT_TRUE(fieldsScene.ok() && levelScene.ok());
  const Level* level = levelScene.objects.front()->get<Level>();
  ASSERT_NE(level, nullptr);
  const auto found = levelContentProblems(*level, fieldsScene.objects.front().get());
  bool named = false;
  // One matching problem is enough. The samples may lack several things at once, and this lets a
  // single sample serve more than one row.
  for (const std::string& p : found) named = named || p.find(GetParam().expected) != std::string::npos;
  EXPECT_TRUE(named) << "expected \"" << GetParam().expected << "\" among:" << joined(found);
}

// A fields node without children: enough for kinds that are checked on their own, and the very
// lack that the pair-linking case looks for.
constexpr const char* kNoFields = R"({"objects": [{"name": "Fields"}]})";
// The hidden tile template that the gap, sort and half samples share, complete so that their cases
// can turn on another missing part.
constexpr const char* kTile =
    R"({"name": "tile", "active": false, "components": [{"type": "SpriteView"}, {"type": "BoxShape"}, {"type": "TileDesp"}]})";

// The pieces are pasted in as raw JSON without escaping. Components and children are
// comma-separated objects without the outer brackets, and an empty string gives an empty array.
std::string level(std::string_view name, std::string_view components, std::string_view children) {
  return R"({"objects": [{"name": ")" + std::string(name) + R"(", "active": false, "components": [)" +
         std::string(components) + R"(], "children": [)" + std::string(children) + "]}]}";
}

// Neither part has a shape, yet the case expects the problem to name "eye", the second one.
const std::string kTapWithoutRegion =
    level("draw", R"({"type": "DrawLevel"})",
          R"({"name": "face", "components": [{"type": "SpriteView", "fields": {"sprite": "emoji:🟡"}}]},
             {"name": "eye", "components": [{"type": "SpriteView", "fields": {"sprite": "emoji:👁️"}}]})");
// The triangle gives "nose" its tap region, so what it lacks is the picture: its SpriteView names
// no sprite.
const std::string kTapWithoutSprite =
    level("draw", R"({"type": "DrawLevel"})",
          R"({"name": "face", "components": [{"type": "SpriteView", "fields": {"sprite": "emoji:🟡"}}]},
       {"name": "nose", "components": [{"type": "SpriteView"}, {"type": "PolygonShape", "fields": {"points": [[0, 0], [1, 0], [0, 1]]}}]})");
// The series has its four pictures and the tile and cross are there; the missing child is "pad".
const std::string kGapWithoutStrip = level(
    "gap",
    R"({"type": "BonusLevel1", "fields": {"Group": [{"content": ["emoji:1️⃣", "emoji:2️⃣", "emoji:3️⃣", "emoji:4️⃣"]}]}})",
    std::string(kTile) + R"(, {"name": "cross"})");
// Here "pad" is present and the series stops at three pictures, one short of the other gap
// samples.
const std::string kGapShortSeries = level(
    "gap",
    R"({"type": "BonusLevel1", "fields": {"Group": [{"content": ["emoji:1️⃣", "emoji:2️⃣", "emoji:3️⃣"]}]}})",
    std::string(kTile) + R"(, {"name": "cross"}, {"name": "pad", "components": [{"type": "BoxShape"}]})");
// The two series share only their last picture, the answer. It is written once as a plain string
// and once as an object with a size, so the check has to see through the notation to find them
// equal.
const std::string kGapSameAnswers = level(
    "gap",
    R"({"type": "BonusLevel1", "fields": {"Group": [{"content": ["emoji:1️⃣", "emoji:2️⃣", "emoji:3️⃣", "emoji:4️⃣"]},
        {"content": ["emoji:🐣", "emoji:🐣", "emoji:🐣", {"emoji": "4️⃣", "size": [1.5, 1.5]}]}]}})",
    std::string(kTile) + R"(, {"name": "cross"})");
// The duck is in both groups. The repeat is charged to the later one, category 1 counting from 0.
const std::string kSortPictureInBoth = level(
    "sort",
    R"({"type": "BonusLevel2", "fields": {"Group": [{"content": ["emoji:🐄", "emoji:🦆"]}, {"content": ["emoji:🐟", "emoji:🦆"]}]}})",
    std::string(kTile));
// Serves two rows: there is no "wait zone" child, and "cross" lacks "active": false, so it would
// be visible from the start.
const std::string kSortWithoutWaitZone = level(
    "sort",
    R"({"type": "BonusLevel2", "fields": {"Group": [{"content": ["emoji:🐄", "emoji:🐘"]}, {"content": ["emoji:🐟", "emoji:🐙"]}]}})",
    std::string(kTile) + R"(, {"name": "are1", "components": [{"type": "BoxShape"}]},
             {"name": "are2", "components": [{"type": "BoxShape"}]},
             {"name": "cross", "components": [{"type": "ErrorCrossController"}]})");
// Both groups and the completion use the same picture, and the children include a slot but no "up
// half".
const std::string kHalfWithoutUpHalf = level(
    "half",
    R"({"type": "HalfLevel", "fields": {"Group": [{"content": ["emoji:🍦"]}, {"content": ["emoji:🍦"]}], "Completions": ["emoji:🍦"]}})",
    std::string(kTile) + R"(, {"name": "slot"}, {"name": "cross", "components": [{"type": "ErrorCrossController"}]})");
// The only child is called "tile", while this kind looks for "shadow tile".
const std::string kShadowWithoutTemplate =
    level("shadow", R"({"type": "ShadowLevel", "fields": {"Array": ["emoji:🍎"]}})", R"({"name": "tile"})");
// Column 0 has three pictures and column 1 only two. Four rows use this level: with no fields it
// shows the missing field and also the short column, so the three pictures needed must be known
// without the field node; with the cramped field it shows the two faults of tile placement.
const std::string kLinkingShortColumn = level(
    "link",
    R"({"type": "NormallevelManager", "fields": {"FieldType": "Set_3_3", "normalPairs": {"AllSprites": [{"sprites": ["emoji:🐶", "emoji:🐱", "emoji:🐭"]}, {"sprites": ["emoji:🦴", "emoji:🐟"]}]}}})",
    "");
// Names the field "Eight" below, whose two columns of four make 8 cards; 8 divided by 6 leaves 2
// over.
const std::string kMemo =
    level("memo",
          R"({"type": "MemoLevel", "fields": {"array": ["emoji:🍎", "emoji:🍌", "emoji:🍇"], "fieldName": "Eight"}})", "");
constexpr const char* kEightCards = R"({"objects": [{"name": "Fields", "children": [{"name": "Eight",
    "components": [{"type": "FieldController", "fields": {"AllTiles": [{"tiles": ["@./a", "@./b", "@./c", "@./d"]}, {"tiles": ["@./e", "@./f", "@./g", "@./h"]}]}}],
    "children": [
      {"name": "a", "components": [{"type": "TileDesp"}, {"type": "CircleShape"}], "children": [{"name": "cover"}]},
      {"name": "b", "components": [{"type": "TileDesp"}, {"type": "CircleShape"}], "children": [{"name": "cover"}]},
      {"name": "c", "components": [{"type": "TileDesp"}, {"type": "CircleShape"}], "children": [{"name": "cover"}]},
      {"name": "d", "components": [{"type": "TileDesp"}, {"type": "CircleShape"}], "children": [{"name": "cover"}]},
      {"name": "e", "components": [{"type": "TileDesp"}, {"type": "CircleShape"}], "children": [{"name": "cover"}]},
      {"name": "f", "components": [{"type": "TileDesp"}, {"type": "CircleShape"}], "children": [{"name": "cover"}]},
      {"name": "g", "components": [{"type": "TileDesp"}, {"type": "CircleShape"}], "children": [{"name": "cover"}]},
      {"name": "h", "components": [{"type": "TileDesp"}, {"type": "CircleShape"}], "children": [{"name": "cover"}]}]}]}]})";

// Two columns of three: a0 stands past the left edge, b1 on top of b0.
constexpr const char* kCrampedField = R"({"objects": [{"name": "Fields", "children": [{"name": "Set_3_3",
    "components": [{"type": "FieldController", "fields": {"AllTiles": [{"tiles": ["@./a0", "@./a1", "@./a2"]}, {"tiles": ["@./b0", "@./b1", "@./b2"]}]}}],
    "children": [
      {"name": "a0", "position": [-3.2, 2], "components": [{"type": "TileDesp"}, {"type": "BoxShape", "fields": {"size": [1.5, 1.5]}}]},
      {"name": "a1", "position": [-1.8, 0], "components": [{"type": "TileDesp"}, {"type": "BoxShape", "fields": {"size": [1.5, 1.5]}}]},
      {"name": "a2", "position": [-1.8, -2], "components": [{"type": "TileDesp"}, {"type": "BoxShape", "fields": {"size": [1.5, 1.5]}}]},
      {"name": "b0", "position": [1.8, 2], "components": [{"type": "TileDesp"}, {"type": "BoxShape", "fields": {"size": [1.5, 1.5]}}]},
      {"name": "b1", "position": [1.8, 1], "components": [{"type": "TileDesp"}, {"type": "BoxShape", "fields": {"size": [1.5, 1.5]}}]},
      {"name": "b2", "position": [1.8, -2], "components": [{"type": "TileDesp"}, {"type": "BoxShape", "fields": {"size": [1.5, 1.5]}}]}]}]}]})";

INSTANTIATE_TEST_SUITE_P(
    Levels, ContentCheckFinds,
    ::testing::Values(
        Broken{"TapPartWithoutRegion", kTapWithoutRegion.c_str(), kNoFields, "part \"eye\" has no polygon tap region"},
        Broken{"TapPartWithoutSprite", kTapWithoutSprite.c_str(), kNoFields, "part \"nose\" has no sprite"},
        Broken{"GapWithoutStrip", kGapWithoutStrip.c_str(), kNoFields, "no child \"pad\""},
        Broken{"GapSeriesOfThree", kGapShortSeries.c_str(), kNoFields, "series 0 has 3 pictures"},
        Broken{"GapSeriesWithTheSameAnswer", kGapSameAnswers.c_str(), kNoFields, "series 0 and 1 have the same answer"},
        Broken{"SortPictureInBothCategories", kSortPictureInBoth.c_str(), kNoFields, "category 1 repeats a picture"},
        Broken{"SortWithoutWaitZone", kSortWithoutWaitZone.c_str(), kNoFields, "no child \"wait zone\""},
        Broken{"CrossShownFromTheStart", kSortWithoutWaitZone.c_str(), kNoFields, "\"cross\" must be authored hidden"},
        Broken{"HalfWithoutUpHalf", kHalfWithoutUpHalf.c_str(), kNoFields, "no child \"up half\""},
        Broken{"ShadowWithoutTemplate", kShadowWithoutTemplate.c_str(), kNoFields, "no child \"shadow tile\""},
        Broken{"LinkingWithoutItsField", kLinkingShortColumn.c_str(), kNoFields,
               "no field \"Set_3_3\" under the fields node"},
        Broken{"LinkingColumnShort", kLinkingShortColumn.c_str(), kNoFields,
               "Set_3_3 needs 3 pictures in column 1, it has 2"},
        Broken{"MemoOfEightCards", kMemo.c_str(), kEightCards, "has 8 cards, not a multiple of 6"},
        Broken{"LinkingTilePastTheEdge", kLinkingShortColumn.c_str(), kCrampedField,
               "tile \"a0\" reaches past the 7.5-unit playing width"},
        Broken{"LinkingTilesTouching", kLinkingShortColumn.c_str(), kCrampedField, "tiles \"b0\" and \"b1\" touch"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace glyph
