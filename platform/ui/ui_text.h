// A text label laid out in its object's UI rect. Which font draws it is the
// renderer's choice; the label only asks for a size and a weight.
#pragma once

#include <string>

#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace eng {

enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };

class UiText : public ComponentOf<UiText> {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  // Line height in UI units.
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size < 0 ? 0 : size; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  TextAlignX alignX() const { return alignX_; }
  TextAlignY alignY() const { return alignY_; }
  void setAlignment(TextAlignX x, TextAlignY y) {
    alignX_ = x;
    alignY_ = y;
  }
  bool bold() const { return bold_; }
  void setBold(bool on) { bold_ = on; }

 private:
  std::string text_;
  float fontSize_ = 48;
  Color color_ = Color::black();
  TextAlignX alignX_ = TextAlignX::Center;
  TextAlignY alignY_ = TextAlignY::Middle;
  bool bold_ = false;
};

}  // namespace eng
