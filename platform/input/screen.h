// The screen the game draws to: its size in pixels and its density. The
// window code keeps it current; tests set it to the phone they pretend to be.
#pragma once

#include <algorithm>

#include "platform/base/vec.h"

namespace eng {

class Screen {
 public:
  // The portrait phone the game is laid out for.
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;
  // The density at which one density-independent pixel is one pixel.
  static constexpr float kStandardDpi = 160;

  Screen() = default;
  Screen(int width, int height, float dpi = kStandardDpi) {
    setSize(width, height);
    setDpi(dpi);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  float dpi() const { return dpi_; }

  // A minimised window may report zero; negative sizes are read as zero, and
  // users of the size must cope with an empty screen.
  void setSize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
  }
  // Zero when the platform cannot tell.
  void setDpi(float dpi) { dpi_ = std::max(0.0f, dpi); }

 private:
  int width_ = kReferenceWidth;
  int height_ = kReferenceHeight;
  float dpi_ = kStandardDpi;
};

}  // namespace eng
