/*
 * Turns the live result page into a plain list of pressable buttons and picks one of them by name.
 * Reading and choosing are separate: readResultPage needs the scene, while chooseResultButton
 * works on names alone and returns an index into the list it was given.
 */
#include "app/autoplay/result_page.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "screens/finish.h"

namespace glyph::autoplay {

namespace {

// A button the player can press: on screen, clickable, and done growing in.
std::optional<ResultButton> pressable(const eng::SceneObject& object, eng::Vec2 screenSizePx) {
  if (!object.activeInTree()) return std::nullopt;
  const auto* button = object.get<eng::UiButton>();
  const auto* rect = object.get<eng::UiRect>();
  if (!button || !rect || !button->acceptsClicks()) return std::nullopt;
  // A button still growing, say at scale 0.5, is left out, so it cannot be chosen before it has
  // nearly reached full size.
  const eng::Vec3 scale = object.localScale();
  if (scale.x < 0.99f || scale.y < 0.99f) return std::nullopt;
  const eng::UiFrame frame = rect->screenFrame(screenSizePx);
  if (frame.collapsed()) return std::nullopt;
  return ResultButton{object.name(), frame.screenBounds().center()};
}

}  // namespace

ResultPageView readResultPage(const Finish& page, eng::Vec2 screenSizePx) {
  ResultPageView view;
  view.shown = page.object().activeInTree();
  // A hidden page returns early with no buttons and passed left false.
  if (!view.shown) return view;
  const eng::SceneObject* success = page.successContent.get();
  view.passed = success && success->activeInTree();
  if (view.passed) {
    success->forEachChild([&](const eng::SceneObject& child) {
      if (auto b = pressable(child, screenSizePx)) view.buttons.push_back(*b);
    });
  } else if (const eng::SceneObject* retry = page.object().find("fali content/fail button")) {
    if (auto b = pressable(*retry, screenSizePx)) view.buttons.push_back(*b);
  }
  return view;
}

std::optional<std::size_t> chooseResultButton(const std::vector<std::string>& shown, bool videoReady) {
  namespace rb = result_buttons;
  auto find = [&](std::string_view name) -> std::optional<std::size_t> {
    const auto at = std::ranges::find(shown, name);
    if (at == shown.end()) return std::nullopt;
    return static_cast<std::size_t>(at - shown.begin());
  };
  for (const std::string_view name : {rb::kRetry, rb::kNext, rb::kNextBonus})
    if (auto i = find(name)) return i;
  // With the IQ offer at index 0 and no-thanks at index 1, a ready video gives 0; without one the
  // offers are skipped and the result is 1.
  if (videoReady)
    for (const std::string_view name : {rb::kSpecialOffer, rb::kIqOffer})
      if (auto i = find(name)) return i;
  return find(rb::kNoThanks);
}

}  // namespace glyph::autoplay
