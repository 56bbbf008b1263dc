/*
 * Checks that a ButtonBinding read from scene text connects a button to an operation of another
 * component. The fixture registers the component types, parses a small scene holding one button
 * and moves that button under the canvas of the game fixture. The tests then click it and look at
 * the page or the level it should have changed. Bad names must show up in the log when the scene
 * is loaded and leave the button without a listener.
 */
#include "screens/button_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_components.h"
#include "core/core_components.h"
#include "platform/resources/scene_loader.h"
#include "screens/screen_components.h"
#include "tests/screens/game_fixture.h"

namespace glyph {
namespace {

class Binding : public testing::GameTest {
 protected:
  // The scene text names its components by type, so the types have to be registered before the
  // first load.
  Binding() {
    registerCoreComponents(engine->registry());
    registerAdComponents(engine->registry());
    registerScreenComponents(engine->registry());
  }

  // A button bound by a scene file, as the game scene binds its buttons.
  eng::UiButton& load(const std::string& target, const std::string& method) {
    const std::string text = R"({"objects": [{"name": "button", "components": [{"type": "UiRect"},
        {"type": "UiButton"}, {"type": "ButtonBinding", "fields": {"target": ")" +
                             target + R"(", "method": ")" + method + R"("}}]}]})";
    eng::SceneLoader loader(engine->resources(), engine->registry());
    auto loaded = loader.parse(text, "binding.json", &world());
    EXPECT_TRUE(loaded.ok());
    if (loaded.objects.empty()) ADD_FAILURE() << "nothing loaded";
    // The parsed object belongs to the load result, which ends with this function. Moving it into
    // the world keeps the returned button valid for the rest of the test.
    return *world().adopt(std::move(loaded.objects.front()), canvas).get<eng::UiButton>();
  }
};

TEST_F(Binding, AClickCallsTheNamedOperation) {
  eng::UiButton& close = load("@Canvas/settings:SettingPage", "OnCloseClick");
  settings->Show();
  close.click();
  EXPECT_FALSE(settings->object().activeFlag());

  eng::UiButton& next = load("@GameManager:GameManager", "OnNextNormal");
  // The game starts at level 1, so a single call of the operation gives 2.
  next.click();
  EXPECT_EQ(game->LevelId_show(), 2);
}

TEST_F(Binding, AnUnknownNameOrAWrongTargetIsReportedAndDoesNothing) {
  eng::UiButton& unknown = load("@GameManager:GameManager", "OnJump");
  EXPECT_TRUE(log.contains("unknown method \"OnJump\""));
  // This method name is in the table, but it belongs to a SettingPage and the target is a
  // GameManager, so the refusal is about the target and not the name.
  eng::UiButton& wrong = load("@GameManager:GameManager", "OnCloseClick");
  EXPECT_TRUE(log.contains("OnCloseClick needs a SettingPage target"));
  // The page is opened first so that a close operation bound by mistake would be seen to hide it.
  settings->Show();
  unknown.click();
  wrong.click();
  EXPECT_TRUE(settings->object().activeFlag());
  EXPECT_EQ(unknown.listenerCount() + wrong.listenerCount(), 0u);
}

TEST(ButtonBindingTable, NamesTheGamesBindableOperations) {
  const std::vector<std::string_view> names(ButtonBinding::bindableMethods().begin(),
                                            ButtonBinding::bindableMethods().end());
  // Vectors compare by order as well as content, so a name added, removed, respelled or moved
  // fails here. The spellings are the exact keys that scene files use.
  EXPECT_EQ(names, (std::vector<std::string_view>{"OnNextNormal", "OnRestartClick", "OnHintClick", "OnSettingsClick",
                                                  "NoThanks", "OnSpecialLevelClick", "On30IQClick", "OnVibrateClick",
                                                  "OnMusicClick", "OnPrivacyClik", "OnCloseClick", "InstallClick"}));
}

}  // namespace
}  // namespace glyph
