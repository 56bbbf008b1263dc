// A two-state toggle that shows one of two objects, as an on picture and an
// off picture of a setting.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace eng {

class UiSwitch : public ComponentOf<UiSwitch> {
 public:
  // Either may be absent; the other is still shown and hidden.
  void setTargets(SceneObject* onObject, SceneObject* offObject);
  SceneObject* onObject() const { return on_.get(); }
  SceneObject* offObject() const { return off_.get(); }

  bool isOn() const { return isOn_; }
  // Activates the object of the state and deactivates the other.
  void setOn(bool on);
  void toggle() { setOn(!isOn_); }

  void remapReferences(const CloneMap& map) override;

 protected:
  void awake() override { apply(); }

 private:
  void apply();

  Weak<SceneObject> on_;
  Weak<SceneObject> off_;
  bool isOn_ = true;
};

}  // namespace eng
