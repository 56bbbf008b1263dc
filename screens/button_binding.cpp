/*
 * Connects a button to a method without arguments, chosen by its name as text and run on a target
 * component. A compile-time table pairs each name with functions that test the target's type and
 * make the call. awake checks the name and target against that table and adds a listener to the
 * button on the same object; the listener calls invoke, which looks everything up again. A failed
 * check logs an error and leaves the method uncalled.
 */
#include "screens/button_binding.h"

#include <array>
#include <functional>

#include "ads/cross_promo_panel.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/resources/reference_remap.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "screens/finish.h"
#include "screens/setting_page.h"

namespace glyph {
namespace {

struct Operation {
  std::string_view name;
  std::string_view owner;  // the type the target must be, for messages
  // Calls the operation when the component is of the owner type.
  bool (*call)(eng::Component&);
  // The same type test without the call, so awake can check a target without running anything on
  // it.
  bool (*accepts)(eng::Component&);
};

// The method is a template argument, so each instantiation is a plain function that fits the
// pointer in Operation. The cast also accepts types derived from T.
template <class T, void (T::*M)()>
bool callOn(eng::Component& c) {
  T* t = dynamic_cast<T*>(&c);
  if (!t) return false;
  (t->*M)();
  return true;
}
template <class T>
bool isA(eng::Component& c) {
  return dynamic_cast<T*>(&c) != nullptr;
}

template <class T, void (T::*M)()>
constexpr Operation op(std::string_view name, std::string_view owner) {
  return {name, owner, &callOn<T, M>, &isA<T>};
}

// The names are matched exactly against the binding's text, so changing the spelling of one breaks
// the bindings that use it. A new bindable method needs only a row here, as the list of names is
// built from this table.
constexpr std::array kOperations = {
    op<GameManager, &GameManager::OnNextNormal>("OnNextNormal", "GameManager"),
    op<GameManager, &GameManager::OnRestartClick>("OnRestartClick", "GameManager"),
    op<GameManager, &GameManager::OnHintClick>("OnHintClick", "GameManager"),
    op<GameManager, &GameManager::OnSettingsClick>("OnSettingsClick", "GameManager"),
    op<Finish, &Finish::NoThanks>("NoThanks", "Finish"),
    op<Finish, &Finish::OnSpecialLevelClick>("OnSpecialLevelClick", "Finish"),
    op<Finish, &Finish::On30IQClick>("On30IQClick", "Finish"),
    op<SettingPage, &SettingPage::OnVibrateClick>("OnVibrateClick", "SettingPage"),
    op<SettingPage, &SettingPage::OnMusicClick>("OnMusicClick", "SettingPage"),
    op<SettingPage, &SettingPage::OnPrivacyClik>("OnPrivacyClik", "SettingPage"),
    op<SettingPage, &SettingPage::OnCloseClick>("OnCloseClick", "SettingPage"),
    op<CrossPromoPanel, &CrossPromoPanel::InstallClick>("InstallClick", "CrossPromoPanel"),
};

constexpr std::array<std::string_view, kOperations.size()> namesOf() {
  std::array<std::string_view, kOperations.size()> names{};
  for (std::size_t i = 0; i < kOperations.size(); ++i) names[i] = kOperations[i].name;
  return names;
}

const Operation* findOperation(std::string_view name) {
  for (const Operation& op : kOperations)
    if (op.name == name) return &op;
  return nullptr;
}

}  // namespace

std::span<const std::string_view> ButtonBinding::bindableMethods() {
  // Static because the returned span only points at the array, which must outlive the call.
  static const auto names = namesOf();
  return names;
}

// Name and target are resolved on every call, so a target that has gone since awake is reported
// instead of called. True means the method ran.
bool ButtonBinding::invoke() const {
  const Operation* op = findOperation(method);
  if (!op) {
    warn("unknown method \"" + method + "\"");
    return false;
  }
  eng::Component* c = target.get();
  if (!c) {
    warn("the target of " + method + " is gone");
    return false;
  }
  if (!op->call(*c)) {
    warn(method + " needs a " + std::string(op->owner) + " target");
    return false;
  }
  return true;
}

// A binding that fails a check here gets no listener, so method and target must be set before
// awake runs.
void ButtonBinding::awake() {
  const Operation* op = findOperation(method);
  if (!op) {
    std::string known;
    for (std::string_view n : bindableMethods()) known += (known.empty() ? "" : ", ") + std::string(n);
    warn("unknown method \"" + method + "\" (bindable: " + known + ")");
    return;
  }
  eng::Component* c = target.get();
  if (!c || !op->accepts(*c)) {
    warn(method + " needs a " + std::string(op->owner) + " target");
    return;
  }
  eng::UiButton* button = object().get<eng::UiButton>();
  if (!button) {
    warn("no button on the object");
    return;
  }
  // The listener holds a weak reference, so it does nothing once the binding is gone, even if the
  // button still fires.
  eng::Weak<ButtonBinding> self = weakAs<ButtonBinding>();
  button->addListener([self] {
    if (const ButtonBinding* b = self.get()) b->invoke();
  });
}

void ButtonBinding::remapReferences(const eng::CloneMap& map) { eng::remapFields(map, target); }

void ButtonBinding::warn(std::string_view text) const {
  // The log is reached through the world, so outside one the message is dropped.
  if (eng::World* w = world())
    w->services().get<eng::Log>().error("ButtonBinding on " + object().path() + ": " + std::string(text));
}

}  // namespace glyph
