// Cross-promotion as the broker drives it: start-up, the panel shown in the
// result page's rectangle from the popup template, a tap on its install
// button, and hiding, with their analytics events.
#include "ads/cross_promo_view.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ads/cross_promo.h"
#include "ads/cross_promo_panel.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_live_picture.h"
#include "platform/ui/ui_text.h"
#include "tests/ads/promo_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

class CrossPromoViewTest : public ::testing::Test {
 protected:
  // Every test starts after Init, with a promotion already picked and the request for the
  // advertising id still unanswered.
  CrossPromoViewTest() { view.Init(); }

  CrossPromo& promo() { return *CrossPromo::Instance(); }
  // With any number of popups other than one it returns a text with the count, so a failed
  // comparison shows what was on screen instead of crashing.
  std::string shownName() {
    std::vector<eng::SceneObject*> shown = world.popups();
    if (shown.size() != 1) return "<" + std::to_string(shown.size()) + " popups>";
    return shown[0]->find("name")->get<eng::UiText>()->text();
  }
  // Acts on the first popup, so a panel must be showing; at() throws otherwise.
  void tapInstall() { world.popups().at(0)->find("install")->get<eng::UiButton>()->click(); }

  // Declared before the view, which is built on this world and is destroyed ahead of it.
  testing::PromoWorld world;
  CrossPromoView view{world.world()};
};

TEST_F(CrossPromoViewTest, StartsReadyWithAPromotionAndAsksForTheAdvertisingId) {
  EXPECT_TRUE(view.IsReady());
  ASSERT_TRUE(view.promoFile());
  // The view and the controller have to agree on the pick: the view answers for what the
  // controller is going to show.
  EXPECT_EQ(view.promoFile(), promo().PromoFile);
  EXPECT_NE(view.promoFile()->package, world.os.package);
  EXPECT_TRUE(world.log.contains("idfa enabled :True"));
  // The request waits in the simulated system until a test answers it, so nothing about the id is
  // logged before that.
  ASSERT_EQ(world.os.pendingAdvertisingRequests.size(), 1u);

  world.os.answerAdvertisingRequests({"ad-id-42", true, ""});
  EXPECT_TRUE(world.log.contains("tracking is enabled ad-id-42"));
  // The controller of the process and its catalogue each live on their own
  // object, kept across scenes.
  EXPECT_NE(world.world().find("CrossPromo"), nullptr);
  EXPECT_NE(world.world().find("CrossPromoService"), nullptr);
}

TEST_F(CrossPromoViewTest, ShowingPutsTheTemplateInTheContainerWithTheAppsName) {
  bool closed = false;
  // Set before the first show, which must not raise it: there is no earlier panel to close.
  promo().OnClosed = [&] { closed = true; };
  const PromoFile picked = *view.promoFile();
  view.ShowCrossPromo(world.container);

  // Showing uses up the readiness, but the pick itself stays readable until the next one. Ready
  // therefore means that another promotion can be shown, not that one is known.
  EXPECT_FALSE(view.IsReady());
  EXPECT_FALSE(closed);
  EXPECT_EQ(shownName(), picked.gameName);
  eng::SceneObject& popup = *world.popups().at(0);
  EXPECT_TRUE(popup.activeInTree());
  // The popup sits at the container's origin with no offset, so the container alone decides where
  // the panel appears.
  EXPECT_EQ(popup.localPosition(), eng::Vec3{});
  EXPECT_EQ(popup.get<eng::UiRect>()->anchorOffset(), eng::Vec3{});
  EXPECT_EQ(promo().popup.get(), &popup);

  std::vector<FireBaseEvent> events = world.adEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].eventId, "ad_show");
  // The unit id is this app's package, and the code is the store id of the promoted one.
  const EventParams expected{
      {"unitid", "com.glyph.puzzle"}, {"platform", "cross_promo"}, {"type", "cross_promo"}, {"code", picked.storeId}};
  EXPECT_EQ(events[0].attributes, expected);
}

TEST_F(CrossPromoViewTest, ThePanelLoopsTheAppsClipAtOneAndAHalfItsSpeed) {
  view.ShowCrossPromo(world.container);
  CrossPromoPanel* panel = world.popups().at(0)->get<CrossPromoPanel>();
  ASSERT_NE(panel->clip(), nullptr) << "every promoted app has its clip";
  // The catalogue's videoUrl is a name below the Video folder of the assets, not an address on the
  // network.
  EXPECT_EQ(panel->clip()->path(), "Video/" + view.promoFile()->videoUrl);
  EXPECT_TRUE(panel->clip()->looping());
  EXPECT_DOUBLE_EQ(panel->clip()->speed(), 1.5);
  eng::UiLivePicture* surface = panel->player.get();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->width(), panel->clip()->width());
  const std::uint64_t first = surface->version();
  // Past the clip's own length at 1.5 times its speed: it has looped, and
  // the surface, drawn every frame, kept receiving frames.
  const int frames = static_cast<int>(panel->clip()->duration() / 1.5 / double{testing::kPromoStep}) + 10;
  for (int i = 0; i < frames; ++i) {
    world.frame();
    surface->refresh();  // as the renderer does before it draws the picture
  }
  // The version has to keep rising as new pictures arrive; a clip that failed to reach the surface
  // would leave it where it began.
  EXPECT_GT(surface->version(), first + 10);
  EXPECT_TRUE(panel->clip()->failure().empty());
}

TEST_F(CrossPromoViewTest, ShowingAgainReplacesTheFirstPopupAndClosesIt) {
  int closed = 0;
  promo().OnClosed = [&] { ++closed; };
  view.ShowCrossPromo(world.container);
  // Kept as a raw pointer and read again below before any frame has run, while the replaced object
  // is only marked as destroyed.
  eng::SceneObject* first = world.popups().at(0);
  view.ShowCrossPromo(world.container);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(first->destroyed());
  EXPECT_EQ(world.popups().size(), 1u);
  // The old popup stops counting at once, but the container's child count is checked only after a
  // frame, when the destroyed object has been cleared away.
  world.frame();
  EXPECT_EQ(world.container->object().childCount(), 1u);
}

TEST_F(CrossPromoViewTest, HidingRemovesThePanelAndPicksTheNextPromotion) {
  int closed = 0, loaded = 0;
  promo().OnClosed = [&] { ++closed; };
  view.ShowCrossPromo(world.container);
  // The capture copies the handler already installed before the assignment replaces it. Calling it
  // from the wrapper matters: it passes the new pick on to the controller, which the view needs to
  // become ready again.
  CrossPromoService::Instance()->OnReady =
      [&, inner = CrossPromoService::Instance()->OnReady](const std::optional<PromoFile>& p) {
        ++loaded;
        inner(p);
      };
  view.Hide();
  EXPECT_EQ(closed, 1);
  // No frame has run since Hide, so the next pick is made within the call itself.
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(world.popups().empty());
  EXPECT_TRUE(view.IsReady());

  // Without a panel on screen there is nothing to close, but the next
  // promotion is still picked.
  view.Hide();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(loaded, 2);
  EXPECT_TRUE(view.IsReady());
}

TEST_F(CrossPromoViewTest, WithoutAContainerNothingIsShownOrReported) {
  view.ShowCrossPromo(nullptr);
  // The attempt uses up the readiness even though nothing could be shown. Without an impression
  // there must be no ad_show event either.
  EXPECT_FALSE(view.IsReady());
  EXPECT_TRUE(world.popups().empty());
  EXPECT_TRUE(world.adEvents().empty());
}

TEST_F(CrossPromoViewTest, ATapOpensTheStoreReportsTheClickAndRaisesOnClick) {
  int raised = 0;
  AdEvent::Subscription sub = view.OnClick.subscribe([&](ADInstance* sender, const AdEventArgs&) {
    // A cross-promotion has no ad instance behind it, so handlers of OnClick must not dereference
    // the sender.
    EXPECT_EQ(sender, nullptr);
    ++raised;
  });
  // Copied before the tap, so the checks below do not depend on what the view holds afterwards.
  const PromoFile picked = *view.promoFile();
  view.ShowCrossPromo(world.container);
  tapInstall();

  EXPECT_EQ(raised, 1);
  ASSERT_EQ(world.os.openedUrls.size(), 1u);
  EXPECT_EQ(world.os.openedUrls[0], PromoUtils::GetStoreUrl(picked, world.os));
  std::vector<FireBaseEvent> events = world.adEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].eventId, "ad_click");
  // The click repeats the attributes of the show, so the two events can be matched by unit and
  // code.
  EXPECT_EQ(events[1].attributes, events[0].attributes);
  // This world has no network utilities, so the click cannot be reported.
  world.frame();
  EXPECT_TRUE(world.log.contains("adtracker notify failed " + picked.gameName));
}

TEST_F(CrossPromoViewTest, TrackingDisabledLeavesTheIdentifierEmpty) {
  // The reason in the answer ends up in the log line, in the place where the id would stand.
  world.os.answerAdvertisingRequests({"", false, "tracking disabled"});
  EXPECT_TRUE(world.log.contains("tracking is not enabled tracking disabled"));
}

// A catalogue whose clips are not packaged: the panel shows without video.
TEST(CrossPromoTemplate, AMissingClipLeavesThePanelWithoutVideo) {
  eng::testing::TempDir assets;
  std::filesystem::create_directories(assets.path() / "Json/promo");
  std::filesystem::create_directories(assets.path() / "Scenes/ui");
  // Only the template and the catalogue are put into these assets. There is no Video folder, so
  // the lookup of the clip has to fail.
  std::filesystem::copy_file(std::filesystem::path(GLYPH_ASSET_DIR) / "Scenes/ui/cross_promo_popup.json",
                             assets.path() / "Scenes/ui/cross_promo_popup.json");
  std::ofstream(assets.path() / "Json/promo/GooglePlayPromo.json")
      << R"([{"gameName": "Lost Clip", "storeId": "com.x.lost", "package": "com.x.lost",
              "videoUrl": "promo_not_made", "trackId": "lost0001", "weight": 1}])";
  testing::PromoWorld world(assets.path());
  CrossPromoView view(world.world());
  view.Init();
  view.ShowCrossPromo(world.container);
  ASSERT_EQ(world.popups().size(), 1u);
  CrossPromoPanel* panel = world.popups()[0]->get<CrossPromoPanel>();
  // The player is still part of the template and stays without a picture; only the clip is null.
  // Code that uses clip() has to check for that.
  EXPECT_EQ(panel->clip(), nullptr);
  EXPECT_TRUE(panel->player->empty());
  world.frame();
  EXPECT_EQ(world.adEvents().size(), 1u) << "the panel is still an impression";
}

// The opposite gap to the test above: the catalogue is there but the template is not.
TEST(CrossPromoTemplate, AMissingTemplateIsSaidOnceAndShowsNothing) {
  eng::testing::TempDir assets;
  std::filesystem::create_directories(assets.path() / "Json/promo");
  std::filesystem::copy_file(std::filesystem::path(GLYPH_ASSET_DIR) / "Json/promo/GooglePlayPromo.json",
                             assets.path() / "Json/promo/GooglePlayPromo.json");
  testing::PromoWorld world(assets.path());
  CrossPromoView view(world.world());
  view.Init();
  // Readiness depends on the catalogue alone, so a missing template comes to light only at the
  // first show.
  ASSERT_TRUE(view.IsReady());
  view.ShowCrossPromo(world.container);
  view.ShowCrossPromo(world.container);
  EXPECT_TRUE(world.popups().empty());
  EXPECT_TRUE(world.adEvents().empty());
  // Two show requests, one line: the failure is remembered, so a page that keeps asking does not
  // fill the log.
  EXPECT_EQ(world.log.count("no popup template"), 1u);
  // Hiding still picks the next promotion although no panel was ever shown.
  view.Hide();
  EXPECT_TRUE(view.IsReady());
}

}  // namespace
}  // namespace glyph
