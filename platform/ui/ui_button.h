// A UI button: the handlers its clicks run. The event system clicks it when a
// press on it is released over it again; code may click it directly.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"

namespace eng {

class UiButton : public ComponentOf<UiButton> {
 public:
  using Handler = std::function<void()>;

  void addListener(Handler handler);
  void removeAllListeners() { handlers_.clear(); }
  std::size_t listenerCount() const { return handlers_.size(); }
  // Runs every handler in the order added. A handler may add or remove
  // handlers or destroy the button: the ones of this click still run, the
  // changes count from the next click.
  void click();

  // A button that is not interactable still blocks touches but never clicks.
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Enabled on an active object and interactable: pointer clicks reach it.
  bool acceptsClicks() const { return interactable_ && isActiveAndEnabled(); }

  // The scale the button shows while held down under the pointer; 1 for no
  // feedback.
  float pressedScale() const { return pressedScale_; }
  void setPressedScale(float s) { pressedScale_ = s; }

 private:
  std::vector<Handler> handlers_;
  bool interactable_ = true;
  float pressedScale_ = 1;
};

}  // namespace eng
