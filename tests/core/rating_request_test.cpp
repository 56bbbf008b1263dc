// When the game controller asks for a store rating, and what each answer does.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/game_manager.h"
#include "platform/os/fake_os.h"
#include "platform/resources/scene_loader.h"
#include "platform/review/review_prompt.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_button.h"
#include "tests/core/game_scene.h"

namespace glyph::testing {
namespace {

// The game scene with the game's authored prompt and a recording OS.
class RatingScene {
 public:
  // The shown level goes into the store through the scene's options, because it has to be there
  // before the controller starts.
  explicit RatingScene(int shownLevel)
      : scene(
            {.stored = [shownLevel](eng::KeyValueStore& kv) { kv.setInt(GameManager::kLevelIdShowKey, shownLevel); }}) {
    eng::World& world = scene.engine.world();
    // Provided before the prompt is loaded, so the prompt finds this OS from its first moment.
    world.services().provide<eng::OsServices>(os);
    const eng::SceneLoader loader(scene.engine.resources(), scene.engine.registry());
    EXPECT_TRUE(loader.loadInto(world, "Scenes/ui/rating").errors.empty());
    // The loaded prompt is taken to be the newest root, so nothing may be added to the world
    // between the load and this line.
    prompt = world.root(world.rootCount() - 1).get<eng::ReviewPrompt>();
    scene.game->ratingPrompt = prompt;
    scene.frame();
  }
  // Runs before the members are destroyed, so the scene is still alive here. `os` is declared
  // before `scene` and therefore also outlives it.
  ~RatingScene() { scene.engine.world().services().withdraw<eng::OsServices>(); }

  bool dialogShown() const { return prompt->object().find(eng::ReviewPrompt::kDialogPath)->activeInTree(); }
  void press(const char* path) { prompt->object().find(path)->get<eng::UiButton>()->click(); }
  // Three seconds are enough for the result page to open and for a due dialog to follow it.
  void solve() {
    scene.game->OnSuccess(false);
    scene.run(3.0f);
  }

  eng::FakeOs os;
  GameScene scene;
  eng::ReviewPrompt* prompt = nullptr;
};

TEST(RatingRequest, IsMadeFromShownLevelThreeOnAfterTheResultPageOpens) {
  // Shown levels 1 and 2 lie below the limit, 3 is the first that asks, and 12 shows that there is
  // no upper end nearby. Each gets a fresh scene, so no earlier request can affect the next.
  for (int shown : {1, 2, 3, 12}) {
    SCOPED_TRACE(shown);
    RatingScene r(shown);
    r.scene.game->OnSuccess(false);
    // Nine frames: the page is open but the dialog is not yet. The check after 2 s more, at 3.125
    // s, finds the dialog.
    r.scene.run(1.125f);
    EXPECT_TRUE(r.scene.finish->object().activeFlag());
    EXPECT_FALSE(r.dialogShown()) << "the result card settles before the dialog opens";
    r.scene.run(2.0f);
    EXPECT_EQ(r.dialogShown(), shown >= 3);
  }
}

TEST(RatingRequest, AWrongSolutionNeverAsks) {
  // Level 8 would ask after a correct solution, so the silence comes from the error alone. Nothing
  // may be left pending either, or the dialog could still open later.
  RatingScene r(8);
  r.scene.game->OnError();
  r.scene.run(3.0f);
  EXPECT_FALSE(r.dialogShown());
  EXPECT_FALSE(r.prompt->pending());
}

TEST(RatingRequest, ARestartBeforeTheDialogOpensDropsTheRequest) {
  RatingScene r(5);
  r.scene.game->OnSuccess(false);
  // Half a second is well before the dialog can open. The 3 s after the restart would be enough
  // for it to appear if the request had survived.
  r.scene.run(0.5f);
  r.scene.game->OnRestartClick();
  r.scene.run(3.0f);
  EXPECT_FALSE(r.dialogShown()) << "no dialog over the restarted board";
}

TEST(RatingRequest, EachAnswerOpensWhatItShouldOnEachPlatformAndPostponeAloneAsksAgain) {
  using eng::OsPlatform;
  using eng::ReviewPrompt;
  const struct {
    const char* button;
    OsPlatform platform;
    std::optional<std::string> opened;  // the start of the one link opened
    bool asksAgainLater;
  } cases[] = {
      {ReviewPrompt::kRatePath, OsPlatform::Android, "market://details?id=com.glyph.puzzle", false},
      {ReviewPrompt::kRatePath, OsPlatform::IPhone, "https://apps.apple.com/app/id1234567890?action=write-review",
       false},
      {ReviewPrompt::kRatePath, OsPlatform::Other, std::nullopt, false},
      {ReviewPrompt::kFeedbackPath, OsPlatform::Android, "mailto:support@glyph.example.com?", false},
      {ReviewPrompt::kFeedbackPath, OsPlatform::Other, "mailto:support@glyph.example.com?", false},
      {ReviewPrompt::kNeverPath, OsPlatform::IPhone, std::nullopt, false},
      {ReviewPrompt::kLaterPath, OsPlatform::Android, std::nullopt, true},
      {ReviewPrompt::kOutsidePath, OsPlatform::IPhone, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on platform " + std::to_string(static_cast<int>(c.platform)));
    RatingScene r(4);
    // Set after the scene's first frame, so the platform has to be read when the answer is given
    // and not kept from the start.
    r.os.platformKind = c.platform;
    r.solve();
    ASSERT_TRUE(r.dialogShown());
    r.press(c.button);
    EXPECT_FALSE(r.dialogShown());
    if (c.opened) {
      ASSERT_EQ(r.os.openedUrls.size(), 1u);
      // rfind with position 0 can match only at the start, which makes this a prefix test; the
      // rest of the link, such as the mail's parameters, is left open.
      EXPECT_EQ(r.os.openedUrls[0].rfind(*c.opened, 0), 0u) << r.os.openedUrls[0];
    } else {
      EXPECT_TRUE(r.os.openedUrls.empty());
    }
    // A missing key reads as 0, meaning not disabled. Only the two postponing answers may leave it
    // so; rating, feedback and refusal must all store something else.
    EXPECT_EQ(r.scene.engine.store().getInt(eng::ReviewPacing::kDisabledKey, 0) == 0, c.asksAgainLater);
  }
}

}  // namespace
}  // namespace glyph::testing
