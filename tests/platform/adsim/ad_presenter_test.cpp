/*
 * Drives the ad presenter through its show, press and hide calls and checks both what the player
 * would see and what the game is told. The hooks made by recording append a word per event to one
 * list, so the cases compare which events came and in what order. Letting time run moves a
 * full-screen ad along, from its video to its closing page or from a locked close button to a
 * usable one. Objects of the ad layer are looked up by path, and the game's own side is checked
 * through touches, music and open dialogs.
 */
#include "platform/adsim/ad_presenter.h"

#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/open_dialogs.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tests/platform/adsim/sandbox_fixture.h"

namespace eng::adsim {
namespace {

class AdPresenterTest : public testing::SandboxTest {
 protected:
  AdPresenter& presenter() { return sim->presenter(); }
  SceneObject* find(const char* path) { return engine.world().find(path); }
  // Gives an empty string when no full-screen ad is up, so a comparison then fails with a readable
  // message instead of following a null pointer.
  std::string countdownText() {
    SceneObject* text = find("ad layer/full-screen ad/countdown/text");
    return text ? text->get<UiText>()->text() : "";
  }
  // The hooks keep a pointer to the fixture and write to its list for as long as the presenter
  // holds them. The list is not emptied between ads, so a case that shows two sees the events of
  // both unless it clears the list.
  AdViewHooks recording() {
    AdViewHooks h;
    h.shown = [this] { events.push_back("shown"); };
    h.clicked = [this] { events.push_back("clicked"); };
    h.rewarded = [this] { events.push_back("rewarded"); };
    h.closed = [this](bool completed) { events.push_back(completed ? "closed completed" : "closed early"); };
    return h;
  }
  // Whether a press there would reach a button (what the levels ask before they take a touch).
  bool buttonAt(Vec2 px) {
    // A frame is run first so that the answer reflects objects added just before the call.
    engine.frame(1.0f / 60);
    for (SceneObject* hit : engine.events().elementsAt(px))
      if (hit && hit->getInChildren<UiButton>()) return true;
    return false;
  }

  Creative ad() {
    Creative c;
    c.title = "Quiz Sprint";
    c.clip = "Video/ad_brain_quiz";
    return c;
  }
  std::vector<std::string> events;
};

TEST_F(AdPresenterTest, ARewardedVideoCountsDownPlaysItsClipThenShowsItsClosingPage) {
  ASSERT_TRUE(presenter().showRewarded(ad(), 10, std::nullopt, recording()));
  EXPECT_EQ(presenter().stage(), AdPresenter::Stage::Video);
  EXPECT_TRUE(presenter().playingClip());
  EXPECT_EQ(countdownText(), "Ad · reward in 10 s");
  UiLivePicture* video = find("ad layer/full-screen ad/content/video")->get<UiLivePicture>();
  ASSERT_TRUE(video);
  // The version stands for the picture last decoded: it must stay put while time passes undrawn
  // and rise once refresh asks for a picture.
  const std::uint64_t first = video->version();
  EXPECT_EQ(video->width(), 360);
  run(2.5);
  EXPECT_EQ(video->version(), first) << "nothing drew the video, so nothing of it was decoded";
  video->refresh();  // as the renderer does before it draws the picture
  EXPECT_GT(video->version(), first);
  // After 2.5 of 10 seconds 7.5 are left, and the text rounds up to 8.
  EXPECT_EQ(countdownText(), "Ad · reward in 8 s");
  EXPECT_FALSE(presenter().showInterstitial(ad(), 3, recording()));  // one full-screen ad at a time
  // Brings the total to 10.5 seconds, just past the end of the count.
  run(8);
  EXPECT_EQ(presenter().stage(), AdPresenter::Stage::ClosingPage);
  EXPECT_EQ(countdownText(), "Reward earned");
  presenter().pressClose();
  // The reward is reported when the count ends, before the player closes the page. The refused
  // interstitial has left no event.
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "rewarded", "closed completed"}));
  EXPECT_FALSE(presenter().fullScreen());
}

TEST_F(AdPresenterTest, ClosingARewardedVideoEarlyIsASkip) {
  presenter().showRewarded(ad(), 10, std::nullopt, recording());
  run(3);
  // A click on the ad is reported but does not end it; the video is still there to be closed.
  presenter().pressAd();
  presenter().pressClose();
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "clicked", "closed early"}));
}

TEST_F(AdPresenterTest, ASimulatedViewerClosesWhenTheSandboxSaysOrAfterTheClosingPage) {
  presenter().setViewer(AdPresenter::Viewer::Simulated);
  // The third argument is the second at which the simulated viewer closes the ad: 4 lies before
  // the end at 10, so no reward is given. With nullopt, as below, the viewer stays to the closing
  // page and closes that within the following second.
  presenter().showRewarded(ad(), 10, 4.0, recording());
  run(5);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "closed early"}));
  events.clear();
  presenter().showRewarded(ad(), 10, std::nullopt, recording());
  run(10.5);
  EXPECT_EQ(presenter().stage(), AdPresenter::Stage::ClosingPage);
  run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "rewarded", "closed completed"}));
}

TEST_F(AdPresenterTest, AnInterstitialCanBeClosedOnlyAfterItsDelay) {
  presenter().showInterstitial(ad(), 3, recording());
  EXPECT_FALSE(find("ad layer/full-screen ad/close")->activeFlag());
  EXPECT_EQ(countdownText(), "Ad · close in 3 s");
  // Has no effect during the delay: the ad stays up and no closed event is recorded.
  presenter().pressClose();
  EXPECT_TRUE(presenter().fullScreen());
  run(3.1);
  EXPECT_TRUE(find("ad layer/full-screen ad/close")->activeFlag());
  // Goes through the button itself, not pressClose, so the button's connection to the presenter is
  // covered too.
  find("ad layer/full-screen ad/close")->get<UiButton>()->click();
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "closed completed"}));
}

TEST_F(AdPresenterTest, TheBackKeyClosesAFullScreenAdOnlyOnceItCanBeClosed) {
  OpenDialogs& dialogs = engine.world().services().get<OpenDialogs>();
  presenter().showInterstitial(ad(), 3, recording());
  // The ad answers to the key even while it refuses to close, so the key is used up and does not
  // reach anything beneath it.
  EXPECT_EQ(dialogs.closeNewest(), "ad");
  EXPECT_TRUE(presenter().fullScreen()) << "not before its delay";
  run(3.1);
  EXPECT_EQ(dialogs.closeNewest(), "ad");
  EXPECT_FALSE(presenter().fullScreen());
  EXPECT_EQ(dialogs.count(), 0u);

  presenter().showRewarded(ad(), 15, std::nullopt, recording());
  // A rewarded video has no such delay: the key closes it at once, with no reward.
  EXPECT_EQ(dialogs.closeNewest(), "ad");
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "closed completed", "shown", "closed early"}))
      << "a video closed early with the back key is a skip";
}

TEST_F(AdPresenterTest, WhileAFullScreenAdIsUpTheGameGetsNoTouchAndItsMusicIsLowered) {
  // Shows that the spot is free beforehand; otherwise finding a button there later would prove
  // nothing about the ad.
  EXPECT_FALSE(buttonAt({540, 960}));
  presenter().showInterstitial(ad(), 3, recording());
  EXPECT_TRUE(engine.sound().musicLowered());
  // The middle and two opposite corners of a 1080 by 1920 screen, so a layer that left the edges
  // open would be noticed.
  for (Vec2 at : {Vec2{540, 960}, Vec2{5, 5}, Vec2{1075, 1915}}) EXPECT_TRUE(buttonAt(at));
  run(3.1);
  presenter().pressClose();
  // The music comes back at once on closing, without waiting for a frame.
  EXPECT_FALSE(engine.sound().musicLowered());
  engine.frame(1.0f / 60);  // the layer's objects leave at the end of the frame
  EXPECT_FALSE(buttonAt({540, 960}));
}

TEST_F(AdPresenterTest, AMissingClipShowsTheStillCardInstead) {
  Creative missing = ad();
  missing.clip = "Video/not_there";
  presenter().showRewarded(missing, 10, std::nullopt, recording());
  EXPECT_FALSE(presenter().playingClip());
  EXPECT_TRUE(find("ad layer/full-screen ad/content/still card"));
  EXPECT_TRUE(log.contains("the clip Video/not_there is missing"));
  // The still card keeps the same count: 11 seconds pass the 10 of the ad and lead to the closing
  // page as a video would.
  run(11);
  EXPECT_EQ(presenter().stage(), AdPresenter::Stage::ClosingPage);
}

TEST_F(AdPresenterTest, ABannerSitsAtTheBottomAndANativeCardFillsTheCallersTemplate) {
  engine.screen().setDpi(480);  // three pixels to a density-independent pixel
  const int banner = presenter().showBanner(ad(), 590, recording());
  SceneObject* strip = find("ad layer/banner");
  ASSERT_TRUE(strip);
  const UiFrame frame = strip->get<UiRect>()->screenFrame({1080, 1920});
  // 590 units are 1770 pixels, which puts the upper bound at 1920 - 1770 = 150. With a height of
  // 150 the strip covers y from 0 to 150 over the full width.
  EXPECT_NEAR(frame.screenBounds().max.y, 1920 - 590 * 3, 1);
  EXPECT_NEAR(frame.screenBounds().height(), 150, 1);
  EXPECT_NEAR(frame.screenBounds().width(), 1080, 1);
  presenter().hideBanner(banner);

  SceneObject& canvas = engine.world().create("template canvas");
  canvas.add<Canvas>();
  SceneObject& slot = canvas.createChild("slot");
  UiRect& rect = slot.add<UiRect>();
  rect.setSize({900, 600});
  // The card is built as a child of the caller's slot and not under the ad layer, hence the lookup
  // through slot below.
  const int native = presenter().showNative(ad(), rect, recording());
  SceneObject* card = slot.findChild("native ad");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->findChild("title")->get<UiText>()->text(), "Quiz Sprint");
  card->get<UiButton>()->click();
  presenter().hideNative(native);
  // One shown each for the banner and the card, then the click; hiding either of them reports
  // nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "shown", "clicked"}));
}

}  // namespace
}  // namespace eng::adsim
