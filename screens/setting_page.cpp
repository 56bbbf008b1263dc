/*
 * Shows the settings page and carries out its taps. Showing it activates the object, enrols a
 * close action with the open dialogs and draws both switches from the game controller; a tap
 * writes the flipped value to the controller and reads it back to redraw the pair, so the images
 * follow what the controller holds. The privacy link comes from the settings store and is
 * completed before the operating system gets it.
 */
#include "screens/setting_page.h"

#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/os/os_services.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings.h"

namespace glyph {

std::string SettingPage::privacyPolicyAddress(std::string_view configured) {
  std::string address(configured);
  const std::string_view page(kPrivacyPage);
  // The length is tested first because the subtraction is unsigned and would wrap for an address
  // shorter than the page.
  if (address.size() >= page.size() && address.compare(address.size() - page.size(), page.size(), page) == 0)
    return address;
  while (!address.empty() && address.back() == '/') address.pop_back();
  // The page brings its own leading slash, which is why trailing ones were dropped: "site//"
  // becomes "site/privacypolicy.html".
  return address + std::string(page);
}

// Null when the controller has no settings page or one of another type.
SettingPage* SettingPage::of(const GameManager& game) { return dynamic_cast<SettingPage*>(game.settingPage); }

void SettingPage::Show() {
  object().setActive(true);
  if (eng::World* w = world())
    open_ = w->services().get<eng::OpenDialogs>().opened("settings", [this] { OnCloseClick(); });
  GameManager* game = GameManager::Instance;
  if (!game) {
    warn("no game controller, the switches keep their look");
    return;
  }
  showPair(kVibrationOn, kVibrationOff, game->vibrate());
  showPair(kMusicOn, kMusicOff, game->music());
}

void SettingPage::OnVibrateClick() {
  GameManager* game = GameManager::Instance;
  if (!game) return;
  game->setVibrate(!game->vibrate());
  showPair(kVibrationOn, kVibrationOff, game->vibrate());
}

void SettingPage::OnMusicClick() {
  GameManager* game = GameManager::Instance;
  if (!game) return;
  game->setMusic(!game->music());
  showPair(kMusicOn, kMusicOff, game->music());
}

void SettingPage::OnPrivacyClik() {
  eng::World* w = world();
  const std::string configured = w ? w->services().get<eng::Settings>().getString(kPrivacyUrlKey) : std::string();
  if (configured.empty()) {
    warn(std::string("no \"") + kPrivacyUrlKey + "\" in the settings, the privacy policy cannot be opened");
    return;
  }
  eng::OsServices* os = w ? w->services().find<eng::OsServices>() : nullptr;
  if (!os) {
    warn("no operating-system service to open the privacy policy");
    return;
  }
  const std::string address = privacyPolicyAddress(configured);
  if (!os->openUrl(address)) warn("the system did not take the link " + address);
}

void SettingPage::OnCloseClick() {
  object().setActive(false);
  // Replacing the enrolment with an empty one gives up the close action that Show enrolled.
  open_ = {};
}

// The two images are handled separately: if one is missing, a warning names it and the other is
// still set.
void SettingPage::showPair(const char* onPath, const char* offPath, bool on) const {
  eng::SceneObject* onObject = object().find(onPath);
  eng::SceneObject* offObject = object().find(offPath);
  if (!onObject) warn(std::string("no \"") + onPath + "\" below the page");
  if (!offObject) warn(std::string("no \"") + offPath + "\" below the page");
  if (onObject) onObject->setActive(on);
  if (offObject) offObject->setActive(!on);
}

void SettingPage::warn(std::string_view text) const {
  if (eng::World* w = world()) w->services().get<eng::Log>().warning("SettingPage: " + std::string(text));
}

}  // namespace glyph
