// The place of a UI object inside its parent's rectangle: anchors that pin it
// to fractions of the parent, a pivot, a size and an offset of the pivot from
// the anchors. The object's own scale and rotation apply about the pivot.
#pragma once

#include "platform/base/vec.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_frame.h"

namespace eng {

class Canvas;

// Display-only factors that feedback components own, applied on top of the
// object's scale and rotation so that tweens of those never fight them.
struct UiEffects {
  float pressScale = 1;     // a button held down
  float pulseScale = 1;     // an idle pulse
  float pulseRotation = 0;  // an idle rock, degrees
};

class UiRect : public ComponentOf<UiRect> {
 public:
  // Fractions 0..1 of the parent rectangle, from its lower-left corner. Equal
  // anchors pin a point; different ones stretch the rect with its parent.
  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  // The point of the rect, 0..1 from its lower-left corner, that the anchored
  // position places and that scale and rotation turn about.
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  // Added to the span of the anchors: with equal anchors it is the size
  // itself, with stretched anchors (-20, -20) insets by 10 on every side.
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }
  // The pivot's offset in UI units from the anchors' point at the pivot's
  // fractions. z takes no part in the layout and is kept as set.
  Vec3 anchorOffset() const { return anchorOffset_; }
  void setAnchorOffset(Vec3 p) { anchorOffset_ = p; }

  // Whether the object's image or text answers hit tests.
  bool catchesPointer() const { return catchesPointer_; }
  void setCatchesPointer(bool on) { catchesPointer_ = on; }

  UiEffects effects;

  // This rect placed in its parent's frame.
  UiFrame placeIn(const UiFrame& parent) const;
  // This rect on a screen of this many pixels, through every rect up to the
  // canvas (objects without a rect in between pass their parent's frame on).
  // Without a canvas above it is placed in an empty frame at the origin.
  UiFrame screenFrame(Vec2 screenSizePx) const;
  // The nearest canvas on this object or above it; null when there is none.
  Canvas* canvas() const;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_{100, 100};
  Vec3 anchorOffset_;
  bool catchesPointer_ = true;
};

}  // namespace eng
