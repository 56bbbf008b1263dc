#include "platform/ui/pointer_router.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"

namespace eng {

std::vector<SceneObject*> PointerRouter::elementsAt(Vec2 screenPx) const {
  std::vector<SceneObject*> hits;
  elementsAt(screenPx, hits);
  return hits;
}

void PointerRouter::elementsAt(Vec2 screenPx, std::vector<SceneObject*>& out) const {
  out.clear();
  const auto& elements = current().elements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->takesHits() && it->frame.contains(screenPx)) out.push_back(it->object);
}

bool PointerRouter::isPointerOverUi(Vec2 screenPx) const {
  for (const UiElement& e : current().elements())
    if (e.takesHits() && e.frame.contains(screenPx)) return true;
  return false;
}

const UiDrawList& PointerRouter::current() const {
  if (stale_) {
    list_.rebuild(world_, screen_);
    stale_ = false;
    ++builds_;
  }
  return list_;
}

UiButton* PointerRouter::buttonAt(Vec2 screenPx) const {
  const auto& elements = current().elements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->takesHits() || !it->frame.contains(screenPx)) continue;
    // Only the topmost element decides; the search up stops at its canvas.
    for (const SceneObject* o = it->object; o; o = o->parent()) {
      if (UiButton* button = o->get<UiButton>()) return button->acceptsClicks() ? button : nullptr;
      if (o == &it->canvas->object()) break;
    }
    return nullptr;
  }
  return nullptr;
}

void PointerRouter::setPressFeedback(UiButton& button, bool down) const {
  if (UiRect* rect = button.object().get<UiRect>()) rect->effects.pressScale = down ? button.pressedScale() : 1.0f;
}

void PointerRouter::process(const PointerState& pointer) {
  lastPointer_ = pointer.position;
  hasPointer_ = true;
  // The world has run a frame since the last list was built.
  stale_ = true;

  // Hit tests see the button at rest, so that its own feedback cannot move
  // an edge under the pointer back and forth.
  if (UiButton* held = pressed_.get()) setPressFeedback(*held, false);

  if (pointer.pressed) {
    pressed_.reset();
    if (UiButton* button = buttonAt(pointer.position)) {
      pressed_ = button->weakAs<UiButton>();
      setPressFeedback(*button, true);
    }
  } else if (pointer.held && !pointer.released) {
    // The feedback follows the pointer off the button and back.
    if (UiButton* button = pressed_.get()) setPressFeedback(*button, buttonAt(pointer.position) == button);
  } else if (!pointer.released) {
    pressed_.reset();  // the pointer went up unseen: the press is lost
  }

  if (pointer.released) {
    UiButton* button = pressed_.get();
    pressed_.reset();
    if (!button) return;
    setPressFeedback(*button, false);
    if (buttonAt(pointer.position) == button) {
      button->click();  // last: the handler may change anything
      stale_ = true;
    }
  }
}

}  // namespace eng
