/*
 * Drives the settings page by calling its click handlers directly and compares three things: the
 * game's setting, the stored value and the switch objects on show. A fake system stands in for the
 * real one, so opening the policy is recorded instead of launching a browser.
 */
#include <gtest/gtest.h>

#include "platform/os/fake_os.h"
#include "tests/screens/game_fixture.h"

namespace glyph {
namespace {

class Settings : public testing::GameTest {
 protected:
  // Registered under the interface type, which is the type the service is looked up by.
  Settings() { world().services().provide<eng::OsServices>(os); }
  // The fake is a member of this class and dies before the base's world, so it is taken out of the
  // services first.
  ~Settings() override { world().services().withdraw<eng::OsServices>(); }

  bool shown(const char* path) const { return settings->object().find(path)->activeFlag(); }

  eng::FakeOs os;
};

TEST_F(Settings, ShowsTheStoredSettings) {
  // The two settings differ on purpose, so a row wired to the other setting would be noticed.
  game->setVibrate(false);
  game->setMusic(true);
  settings->Show();
  EXPECT_TRUE(settings->object().activeFlag());
  EXPECT_TRUE(shown("bg/vibrations/toggle_off"));
  EXPECT_FALSE(shown("bg/vibrations/toggle_on"));
  EXPECT_TRUE(shown("bg/music/toggle_on"));
  EXPECT_FALSE(shown("bg/music/toggle_off"));
}

TEST_F(Settings, TwoClicksBringEachSettingBack) {
  settings->Show();
  settings->OnVibrateClick();
  EXPECT_FALSE(game->vibrate());
  EXPECT_TRUE(shown("bg/vibrations/toggle_off"));
  EXPECT_FALSE(shown("bg/vibrations/toggle_on"));
  EXPECT_TRUE(game->music()) << "the settings are independent";
  settings->OnVibrateClick();
  EXPECT_TRUE(game->vibrate());
  EXPECT_TRUE(shown("bg/vibrations/toggle_on"));
  EXPECT_FALSE(shown("bg/vibrations/toggle_off"));

  settings->OnMusicClick();
  EXPECT_FALSE(game->music());
  // The fallback is 1, so a 0 can only come from a value that was really stored.
  EXPECT_EQ(engine->store().getInt("glyph_music", 1), 0);
  EXPECT_TRUE(shown("bg/music/toggle_off"));
  settings->OnMusicClick();
  EXPECT_TRUE(game->music());
  EXPECT_TRUE(shown("bg/music/toggle_on"));
  EXPECT_FALSE(shown("bg/music/toggle_off"));
}

TEST_F(Settings, OpensThePrivacyPolicyFromTheConfiguredSite) {
  settings->OnPrivacyClik();
  const std::string site = engine->settings().getString("privacy_url");
  ASSERT_FALSE(site.empty());
  // Comparing the whole list also shows that the click opened exactly one address.
  EXPECT_EQ(os.openedUrls, std::vector<std::string>{SettingPage::privacyPolicyAddress(site)});
  EXPECT_EQ(SettingPage::privacyPolicyAddress("https://a.example/"), "https://a.example/privacypolicy.html");
  // An address that already ends in the page's name is left as it is.
  EXPECT_EQ(SettingPage::privacyPolicyAddress("https://a.example/privacypolicy.html"),
            "https://a.example/privacypolicy.html");
}

TEST_F(Settings, CloseHidesThePage) {
  settings->Show();
  settings->OnCloseClick();
  EXPECT_FALSE(settings->object().activeFlag());
}

}  // namespace
}  // namespace glyph
