// A progress bar: a value 0..1 shown by how far a fill image covers the bar.
// The fill is a child rect whose anchors the slider moves.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/weak.h"
#include "platform/ui/ui_rect.h"

namespace eng {

class UiRect;

class UiSlider : public ComponentOf<UiSlider> {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  float value() const { return value_; }
  // Clamped to 0..1; a value that is not a number reads as 0.
  void setValue(float v);

  // The fill's anchors along the direction become 0 and the value; the other
  // axis keeps its authored anchors. Usually the fill has a size of 0 along
  // the direction, so that it covers exactly the filled part.
  void setFill(UiRect* fill);
  UiRect* fill() const { return fill_.get(); }
  Direction direction() const { return direction_; }
  void setDirection(Direction d);

  void remapReferences(const CloneMap& map) override { fill_ = map.map(fill_); }

 protected:
  void awake() override { applyToFill(); }

 private:
  void applyToFill();

  float value_ = 0;
  Weak<UiRect> fill_;
  Direction direction_ = Direction::LeftToRight;
};

}  // namespace eng
