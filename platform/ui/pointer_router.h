// The UI's side of the pointer: which UI elements lie under a screen point,
// and button clicks. The frame loop calls process() once per frame right
// after input has been polled. Screen points are engine screen space
// (pixels, origin bottom-left, y up).
#pragma once

#include <vector>

#include "platform/base/vec.h"
#include "platform/input/pointer_state.h"
#include "platform/scene/weak.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_draw_list.h"

namespace eng {

class World;
class SceneObject;
class UiButton;

// Reads the world it is given, which must outlive it (the frame loop owns
// both and provides this one to the world's components as a service).
class PointerRouter {
 public:
  explicit PointerRouter(const World& world, Vec2 screenSizePx = Canvas::kReferenceSize)
      : world_(world), screen_(screenSizePx) {}
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  // The screen the canvases cover; the frame loop keeps it current.
  Vec2 screenSize() const { return screen_; }
  void setScreenSize(Vec2 px) {
    if (px != screen_) stale_ = true;
    screen_ = px;
  }
  // The UI changed outside a frame (the frame loop's process() sees to it
  // once a frame): the next query builds the list again.
  void uiChanged() { stale_ = true; }

  // Every element under the point that takes hits, topmost first: later
  // canvases over earlier ones, later siblings over earlier ones, children
  // over their parents.
  std::vector<SceneObject*> elementsAt(Vec2 screenPx) const;
  // The same into a caller's list (cleared first), for per-frame callers.
  void elementsAt(Vec2 screenPx, std::vector<SceneObject*>& out) const;
  bool isPointerOverUi(Vec2 screenPx) const;
  // At the pointer position of the last process() call.
  bool isPointerOverUi() const { return hasPointer_ && isPointerOverUi(lastPointer_); }

  // A press on a button arms it; a release over the same button clicks it. A
  // release elsewhere, or a press elsewhere released over a button, does not.
  // The button under the pointer is found from the topmost element up
  // through its parents, so a label on a button presses the button, and a
  // panel on top blocks the buttons beneath it.
  void process(const PointerState& pointer);

  // The button held down now, or null.
  UiButton* pressedButton() const { return pressed_.get(); }
  // How often the UI list was built from the world, for tests of its cost.
  long listBuilds() const { return builds_; }

 private:
  UiButton* buttonAt(Vec2 screenPx) const;
  void setPressFeedback(UiButton& button, bool down) const;

  const World& world_;
  Vec2 screen_;
  Weak<UiButton> pressed_;
  Vec2 lastPointer_;
  bool hasPointer_ = false;
  // Built on the first query after the UI may have changed: once a frame,
  // and again after a click, whose handler may change any page. Levels ask
  // on every frame, so a world of many objects must not be walked per query.
  const UiDrawList& current() const;
  mutable UiDrawList list_;
  mutable bool stale_ = true;
  mutable long builds_ = 0;
};

}  // namespace eng
