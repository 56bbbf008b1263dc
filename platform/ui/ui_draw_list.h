// Every visible UI object of a world in drawing order, each with its frame on
// the screen: canvases by sort order, and inside a canvas parents before
// children and siblings in order, so later entries are drawn on top. The
// renderer draws it front to back; the event system hit-tests it backwards.
#pragma once

#include <vector>

#include "platform/base/vec.h"
#include "platform/ui/ui_frame.h"

namespace eng {

class World;
class SceneObject;
class Canvas;
class UiRect;
class UiImage;
class UiText;
class UiLivePicture;

struct UiElement {
  SceneObject* object = nullptr;
  Canvas* canvas = nullptr;  // the canvas whose tree holds it
  UiRect* rect = nullptr;    // null only for a canvas object without a rect
  UiImage* image = nullptr;  // the first of each on the object, enabled or not
  UiText* text = nullptr;
  UiFrame frame;
  UiLivePicture* live = nullptr;  // drawn between the image and the text

  // Whether a hit test may stop on it: something drawn (an enabled image or
  // text) whose rect catches the pointer. Empty layout rects let touches
  // through, so a full-screen container never hides the board.
  bool takesHits() const;
};

class UiDrawList {
 public:
  // Walks the world's active objects. A canvas inside another canvas's tree
  // starts a tree of its own, ordered by its own sort order.
  void rebuild(const World& world, Vec2 screenSizePx);
  const std::vector<UiElement>& elements() const { return ordered_; }

 private:
  struct Segment {
    Canvas* canvas;
    std::size_t begin, end;
  };
  void findCanvases(SceneObject& obj);
  void appendTree(SceneObject& obj, Canvas& canvas, const UiFrame& parent);

  std::vector<Canvas*> pending_;
  std::vector<Segment> segments_;
  std::vector<UiElement> raw_;
  std::vector<UiElement> ordered_;
};

}  // namespace eng
