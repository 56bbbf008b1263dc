// The root of a UI tree in screen space. Its rectangle is the whole screen
// measured in UI units, where one unit is scaleFactor screen pixels, so a
// layout authored for the reference screen can be scaled to any other.
#pragma once

#include "platform/base/vec.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_frame.h"

namespace eng {

class Canvas : public ComponentOf<Canvas> {
 public:
  // The portrait screen the layouts are authored for, in UI units.
  static constexpr Vec2 kReferenceSize{1080, 1920};

  // UI units times the factor give screen pixels. Factors that are not
  // positive and finite are refused with a warning; the old one stays.
  float scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(float factor);

  // Canvases draw in ascending order (equal orders in scene order); a later
  // canvas is on top of an earlier one and takes hits first.
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  // The canvas's own frame on a screen of this many pixels: the whole screen,
  // origin at its lower-left corner, in UI units. The canvas object's own
  // scale, rotation and any rectangle on it are not used.
  UiFrame frame(Vec2 screenSizePx) const;

 private:
  float scaleFactor_ = 1;
  int sortOrder_ = 0;
};

}  // namespace eng
