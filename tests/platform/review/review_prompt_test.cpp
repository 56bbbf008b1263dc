/*
 * Runs the rating dialog from its authored scene on a headless engine, from request to answer.
 * PromptWorld loads the scene under a canvas and finds the ReviewPrompt in it. A request waits out
 * openDelay over simulated frames, then the dialog shows, and a button, the back key or dismiss()
 * closes it with one answer, collected in answers. Each world is a fresh session with its ask
 * unused.
 */
#include "platform/review/review_prompt.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/log.h"
#include "platform/resources/scene_loader.h"
#include "platform/runtime/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/open_dialogs.h"
#include "platform/ui/ui_button.h"

namespace eng {
namespace {

// An eighth is exact in binary, so summing steps in run() brings no rounding that could add or
// drop a frame.
constexpr float kStep = 0.125f;

// The game's authored prompt on a headless engine: one session.
struct PromptWorld {
  PromptWorld() {
    SceneObject& canvas = engine.world().create("Canvas");
    canvas.add<Canvas>();
    const SceneLoader loader(engine.resources(), engine.registry());
    const auto added = loader.loadInto(engine.world(), "Scenes/ui/rating", &canvas);
    EXPECT_TRUE(added.errors.empty());
    SceneObject* root = canvas.find("rating");
    prompt = root ? root->get<ReviewPrompt>() : nullptr;
    // The clock reads today through this at each call, so a PromptWorld must stay where it was
    // built.
    if (prompt) prompt->setDayClock([this] { return today; });
  }

  void run(float seconds) {
    // One second makes eight frames; zero makes none.
    for (float t = 0; t < seconds; t += kStep) engine.frame(kStep);
  }
  // Calls the button directly, without pointer input, so it also reaches a button whose dialog is
  // closed.
  void press(const char* path) { prompt->object().find(path)->get<UiButton>()->click(); }
  bool dialogShown() const { return prompt->object().find(ReviewPrompt::kDialogPath)->activeInTree(); }
  bool ask() {
    return prompt->mayRequestNow() && prompt->request([this](ReviewAnswer a) { answers.push_back(a); });
  }

  // The engine has to be declared before the log capture, which is built from it and must be
  // destroyed first.
  Engine engine{EngineOptions::quiet(GLYPH_ASSET_DIR, 1)};
  LogCapture log{engine.log()};
  ReviewPrompt* prompt = nullptr;
  int today = 1000;
  std::vector<ReviewAnswer> answers;
};

TEST(ReviewPrompt, TheAuthoredDialogIsCompleteAndStartsHidden) {
  PromptWorld w;
  ASSERT_NE(w.prompt, nullptr);
  w.run(kStep);
  EXPECT_FALSE(w.dialogShown());
  EXPECT_FALSE(w.log.contains("ReviewPrompt:")) << "no part of the dialog is missing";
}

TEST(ReviewPrompt, OpensAfterItsDelayAndEachButtonAnswersOnceAndCloses) {
  const struct {
    const char* path;
    ReviewAnswer answer;
  } cases[] = {
      {ReviewPrompt::kRatePath, ReviewAnswer::Rate},        {ReviewPrompt::kFeedbackPath, ReviewAnswer::Feedback},
      {ReviewPrompt::kLaterPath, ReviewAnswer::Postpone},   {ReviewPrompt::kNeverPath, ReviewAnswer::Refuse},
      {ReviewPrompt::kOutsidePath, ReviewAnswer::Postpone},  // a press beside the card
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PromptWorld w;
    ASSERT_TRUE(w.ask());
    EXPECT_TRUE(w.prompt->pending());
    // Stops one step short of the delay, then goes one step past it: a delay of 1 second would be
    // checked at 0.875 and 1.125.
    w.run(w.prompt->openDelay - kStep);
    EXPECT_FALSE(w.dialogShown()) << "the result card settles first";
    w.run(2 * kStep);
    ASSERT_TRUE(w.dialogShown());
    w.press(c.path);
    w.press(c.path);  // a second press lands on a closed dialog
    EXPECT_FALSE(w.dialogShown());
    EXPECT_EQ(w.answers, std::vector<ReviewAnswer>{c.answer});
    EXPECT_FALSE(w.prompt->mayRequestNow()) << "never twice in one session";
  }
}

TEST(ReviewPrompt, ARequestCancelledBeforeItOpensIsNeitherShownNorCounted) {
  PromptWorld w;
  ASSERT_TRUE(w.ask());
  w.run(kStep);
  w.prompt->cancelPending();
  // Runs well past the time at which the cancelled request would have opened.
  w.run(w.prompt->openDelay + 1.0f);
  EXPECT_FALSE(w.dialogShown());
  EXPECT_TRUE(w.answers.empty());
  EXPECT_TRUE(w.ask()) << "an ask that never showed leaves the session's ask";
}

TEST(ReviewPrompt, TheBackKeyClosesTheShownDialogAsLater) {
  PromptWorld w;
  ASSERT_TRUE(w.ask());
  w.run(w.prompt->openDelay + kStep);
  OpenDialogs& dialogs = w.engine.world().services().get<OpenDialogs>();
  EXPECT_EQ(dialogs.newest(), "rating");
  // closeNewest() names the dialog it closed, and a closed dialog must also leave the list, hence
  // the count of zero below.
  EXPECT_EQ(dialogs.closeNewest(), "rating");
  EXPECT_FALSE(w.dialogShown());
  EXPECT_EQ(w.answers, std::vector<ReviewAnswer>{ReviewAnswer::Postpone});
  EXPECT_EQ(dialogs.count(), 0u);
}

TEST(ReviewPrompt, DismissClosesAShownDialogAsLaterAndARequestWhileBusyIsRefused) {
  PromptWorld w;
  EXPECT_FALSE(w.prompt->dismiss());
  ASSERT_TRUE(w.ask());
  // Calls request() itself, because ask() would stop at mayRequestNow() and never test this
  // refusal.
  EXPECT_FALSE(w.prompt->request([](ReviewAnswer) { FAIL() << "a second request is never answered"; }));
  w.run(w.prompt->openDelay + kStep);
  EXPECT_TRUE(w.prompt->dismiss());
  EXPECT_EQ(w.answers, std::vector<ReviewAnswer>{ReviewAnswer::Postpone});
}

}  // namespace
}  // namespace eng
