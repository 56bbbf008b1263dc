/*
 * Builds a list of timed key presses, call by call or from script text. atFrame and atTime only
 * set the current trigger; press copies it into the step it appends, so one trigger serves every
 * press until the next is set. parse builds through the same calls, but it alone checks that times
 * do not decrease.
 */
#include "platform/input/key_script.h"

#include "platform/input/script_words.h"

namespace eng {

KeyScript& KeyScript::atFrame(long frame) {
  current_ = {Trigger::Unit::Frame, static_cast<double>(frame)};
  return *this;
}

KeyScript& KeyScript::atTime(double seconds) {
  current_ = {Trigger::Unit::Seconds, seconds};
  return *this;
}

KeyScript& KeyScript::press(KeyPress press) {
  steps_.push_back({current_, press});
  return *this;
}

std::optional<KeyScript> KeyScript::parse(std::string_view text, std::string_view sourceName, std::string& error) {
  KeyScript script;
  double lastTime = 0;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  for (const ScriptLine& line : scriptLines(text)) {
    lineNumber = line.number;
    const auto& w = line.words;
    if (w.size() < 2 || w[1] != "key") continue;
    if (w.size() != 3) return fail("expected '<time> key <key>', got " + std::to_string(w.size()) + " words");
    // A word that is not a number becomes -1 and so fails the same test as a negative time.
    const double time = scriptNumber(w[0]).value_or(-1);
    if (time < 0) return fail("bad time '" + std::string(w[0]) + "' (seconds, 0 or more)");
    if (time < lastTime)
      return fail("time " + std::string(w[0]) + " comes before the previous step's " + std::to_string(lastTime));
    const auto press = KeyPress::parse(w[2]);
    // KeyPress::parse accepts "other", but a script step must name a key that can be told apart.
    if (!press || press->key == Key::Other)
      return fail("unknown key '" + std::string(w[2]) +
                  "' (escape, enter, space, f11 or q, after any of ctrl+, alt+, shift+)");
    lastTime = time;
    script.atTime(time).press(*press);
  }
  error.clear();
  return script;
}

}  // namespace eng
