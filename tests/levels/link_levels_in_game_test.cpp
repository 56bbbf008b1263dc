// The pair-linking levels of the game scene as shipped, which the
// composition root builds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game/game_session.h"
#include "core/field_controller.h"
#include "core/game_manager.h"
#include "core/set_type.h"
#include "levels/normallevel_manager.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"
#include "tests/levels/link_level_fixture.h"

namespace glyph {
namespace {

// The game scene as shipped: a fresh start plays the first pair-linking
// level, and every listed pair-linking level fits its field.
TEST(NormallevelManagerContent, TheGameSceneStartsWithThePairLinkingLevelsFromEasyToHard) {
  eng::Engine engine(testing::linkTestOptions());
  GameSession session(engine);
  ASSERT_TRUE(session.ok());
  engine.frame(testing::kLinkStep);
  GameManager* game = GameManager::Instance;
  ASSERT_NE(game, nullptr);

  std::vector<NormallevelManager*> linking;
  for (Level* l : game->allNormalLevels)
    if (auto* n = dynamic_cast<NormallevelManager*>(l)) linking.push_back(n);
  ASSERT_GE(linking.size(), 24u);
  ASSERT_EQ(static_cast<Level*>(linking.front()), game->allNormalLevels.front());
  EXPECT_TRUE(linking.front()->object().activeFlag());
  EXPECT_EQ(linking.front()->FieldType, SetType::Set_3_3);
  EXPECT_TRUE(engine.world().find("Fields/Set_3_3")->activeFlag());

  // Ranked by how hard the board is to read: tiles first, then columns.
  const auto rank = [](SetType t) {
    switch (t) {
      case SetType::Set_3_3:
        return 0;
      case SetType::Set_4_4:
        return 1;
      case SetType::Set_3_3_3:
        return 2;
      case SetType::Set_5_5:
        return 3;
      case SetType::Set_4_4_4:
        return 4;
      case SetType::Set_5_5_5:
        return 5;
      default:
        return 99;
    }
  };
  // The first run of pair-linking levels climbs from the easiest shape to
  // the hardest; later ones may come back to any shape.
  std::set<SetType> shapes;
  for (std::size_t i = 1; i < linking.size() && shapes.size() < 6; ++i) {
    shapes.insert(linking[i - 1]->FieldType);
    shapes.insert(linking[i]->FieldType);
    EXPECT_LE(rank(linking[i - 1]->FieldType), rank(linking[i]->FieldType)) << linking[i]->object().name();
  }
  EXPECT_EQ(shapes.size(), 6u);
  for (const NormallevelManager* each : linking) {
    const NormallevelManager& level = *each;
    const std::string name = level.object().name();
    eng::SceneObject* fieldObject = engine.world().find("Fields/" + std::string(setTypeName(level.FieldType)));
    ASSERT_NE(fieldObject, nullptr) << name;
    const auto& columns = fieldObject->get<FieldController>()->AllTiles;
    ASSERT_EQ(level.normalPairs.AllSprites.size(), columns.size()) << name;
    std::set<std::string> pictures;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      ASSERT_EQ(level.normalPairs.AllSprites[c].sprites.size(), columns[c].tiles.size()) << name;
      for (const eng::Sprite& s : level.normalPairs.AllSprites[c].sprites) {
        EXPECT_FALSE(s.empty()) << name;
        pictures.insert(s.texture);
      }
    }
    EXPECT_EQ(pictures.size(), columns.size() * columns[0].tiles.size()) << name << ": a picture repeats";
  }
}

}  // namespace
}  // namespace glyph
