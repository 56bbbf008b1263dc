// Binds the click of the button on its object to one of the game's bindable
// operations on a component, both named in the scene file:
//   {"type": "ButtonBinding", "fields": {"target": "@GameManager:GameManager", "method": "OnRestartClick"}}
// A method that is not in the table, or a target of the wrong type, is
// reported when the binding wakes up, and the button then does nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace glyph {

class ButtonBinding : public eng::ComponentOf<ButtonBinding> {
 public:
  eng::Weak<eng::Component> target;
  std::string method;

  // The names a binding may use, in the table's order.
  static std::span<const std::string_view> bindableMethods();

  // Calls method on target now; false (with a log line) when the name is
  // unknown, the target is gone or of another type.
  bool invoke() const;

  void remapReferences(const eng::CloneMap& map) override;

 protected:
  void awake() override;

 private:
  void warn(std::string_view text) const;
};

}  // namespace glyph
