/*
 * Builds the ordered steps of a scripted pointer, call by call or from script text. atFrame and
 * atTime set the current trigger, and add copies it into each step it appends. parse checks a line
 * completely before it adds that line's step, and gives up the whole script at the first bad one.
 * Only parse checks times; the building calls take them as given.
 */
#include "platform/input/pointer_script.h"

#include <vector>

#include "platform/input/script_words.h"

namespace eng {

PointerScript& PointerScript::atFrame(long frame) {
  current_ = {Trigger::Unit::Frame, static_cast<double>(frame)};
  return *this;
}

PointerScript& PointerScript::atTime(double seconds) {
  current_ = {Trigger::Unit::Seconds, seconds};
  return *this;
}

PointerScript& PointerScript::add(PointerEvent::Kind kind, Vec2 position, Space space) {
  steps_.push_back({current_, kind, position, space});
  return *this;
}

std::optional<PointerScript> PointerScript::parse(std::string_view text, std::string_view sourceName,
                                                  std::string& error) {
  PointerScript script;
  double lastTime = 0;
  int lineNumber = 0;
  // Holds lineNumber by reference, so the message names the line being read when fail is called.
  auto fail = [&](const std::string& why) {
    error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };

  for (const ScriptLine& line : scriptLines(text)) {
    lineNumber = line.number;
    const auto& words = line.words;
    // Blank lines and lines with only a comment arrive here without words.
    if (words.empty()) continue;
    // A key step of the same file, read by KeyScript.
    if (words.size() >= 2 && words[1] == "key") continue;
    if (words.size() < 4 || words.size() > 5)
      return fail("expected '<time> down|move|up <x> <y> [screen|world]', got " + std::to_string(words.size()) +
                  " words");

    const auto time = scriptNumber(words[0]);
    if (!time || *time < 0) return fail("bad time '" + std::string(words[0]) + "' (seconds, 0 or more)");
    // Equal times pass, so a press and its release may share one moment: after 1.5, another 1.5 is
    // kept and 1.4 is refused.
    if (*time < lastTime)
      return fail("time " + std::string(words[0]) + " comes before the previous step's " + std::to_string(lastTime));

    PointerEvent::Kind kind;
    if (words[1] == "down")
      kind = PointerEvent::Kind::Down;
    else if (words[1] == "move")
      kind = PointerEvent::Kind::Move;
    else if (words[1] == "up")
      kind = PointerEvent::Kind::Up;
    else
      return fail("unknown action '" + std::string(words[1]) + "' (expected down, move or up)");

    const auto x = scriptNumber(words[2]);
    const auto y = scriptNumber(words[3]);
    if (!x || !y) return fail("bad position '" + std::string(words[2]) + " " + std::string(words[3]) + "'");

    Space space = Space::Screen;
    if (words.size() == 5) {
      if (words[4] == "world")
        space = Space::World;
      else if (words[4] != "screen")
        return fail("unknown space '" + std::string(words[4]) + "' (expected screen or world)");
    }

    lastTime = *time;
    // The trigger has to be set before add, which stamps the current one on the step.
    script.atTime(*time).add(kind, {static_cast<float>(*x), static_cast<float>(*y)}, space);
  }
  error.clear();
  return script;
}

}  // namespace eng
