/*
 * Keeps two weakly held objects in opposite active states, reapplied when the targets or the state
 * are set and on awake. Remapping swaps the references only and activates nothing itself.
 */
#include "platform/ui/ui_switch.h"

#include "platform/scene/scene_object.h"

namespace eng {

void UiSwitch::setTargets(SceneObject* onObject, SceneObject* offObject) {
  on_ = onObject ? onObject->weak() : Weak<SceneObject>{};
  off_ = offObject ? offObject->weak() : Weak<SceneObject>{};
  apply();
}

void UiSwitch::setOn(bool on) {
  isOn_ = on;
  apply();
}

void UiSwitch::remapReferences(const CloneMap& map) {
  on_ = map.map(on_);
  off_ = map.map(off_);
}

void UiSwitch::apply() {
  if (SceneObject* o = on_.get()) o->setActive(isOn_);
  if (SceneObject* o = off_.get()) o->setActive(!isOn_);
}

}  // namespace eng
