// Scripted key presses due at given frames or times, which tests and
// recorded runs feed to Input in place of the keyboard, the way a
// PointerScript stands in for a finger.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_press.h"
#include "platform/input/pointer_script.h"

namespace eng {

// Steps read as a sentence, triggers as in PointerScript (frames count
// Input::beginFrame calls from the first one after Input::play):
//
//   KeyScript s;
//   s.atFrame(3).press({Key::Escape}).atTime(1.5).press({Key::Q, .ctrl = true});
//
// The text form holds one step per line, blank lines and '#' comments
// allowed, times not decreasing:
//
//   <time-seconds> key <key>        e.g. "0.5 key escape", "2 key ctrl+q"
class KeyScript {
 public:
  using Trigger = PointerScript::Trigger;
  struct Step {
    Trigger when;
    KeyPress press;
    friend bool operator==(const Step&, const Step&) = default;
  };

  KeyScript& atFrame(long frame);
  KeyScript& atTime(double seconds);
  KeyScript& press(KeyPress press);

  const std::vector<Step>& steps() const { return steps_; }
  bool empty() const { return steps_.empty(); }

  // Reads the text form. Lines of a pointer script ("<time> down ...") are
  // passed over, so that one file can hold both. On the first bad key line
  // it answers nothing and sets error to "<sourceName>:<line>: <what>".
  static std::optional<KeyScript> parse(std::string_view text, std::string_view sourceName, std::string& error);

 private:
  Trigger current_;
  std::vector<Step> steps_;
};

}  // namespace eng
