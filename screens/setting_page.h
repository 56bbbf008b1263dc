// The settings page: vibration and music switches and the privacy policy
// link. It keeps nothing itself; the settings are the game controller's
// persistent properties, and each switch shows one of two toggle images.
#pragma once

#include <string>
#include <string_view>

#include "core/game_pages.h"
#include "platform/ui/open_dialogs.h"

namespace glyph {

class GameManager;

class SettingPage : public eng::ComponentOf<SettingPage, SettingsPanel> {
 public:
  static constexpr const char* kVibrationOn = "bg/vibrations/toggle_on";
  static constexpr const char* kVibrationOff = "bg/vibrations/toggle_off";
  static constexpr const char* kMusicOn = "bg/music/toggle_on";
  static constexpr const char* kMusicOff = "bg/music/toggle_off";
  // The configuration key of the privacy site, and the policy's page on it.
  static constexpr const char* kPrivacyUrlKey = "privacy_url";
  static constexpr const char* kPrivacyPage = "/privacypolicy.html";

  // The policy's address from the configured one: the page is added unless
  // the address already names it.
  static std::string privacyPolicyAddress(std::string_view configured);

  // The settings page the game controller opens, when it is this page.
  static SettingPage* of(const GameManager& game);

  void Show() override;
  void OnVibrateClick();
  void OnMusicClick();
  void OnPrivacyClik();
  void OnCloseClick();

 private:
  void showPair(const char* onPath, const char* offPath, bool on) const;
  void warn(std::string_view text) const;

  eng::OpenDialogs::Enrolment open_;  // while shown: Escape closes the page
};

}  // namespace glyph
