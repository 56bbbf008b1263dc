/*
 * Turns the text of a key press into a KeyPress and back, both ways through one table of key
 * names. parse strips modifiers off the front until no '+' is left, then looks up the rest. name
 * writes the modifiers in a fixed order, so "shift+ctrl+q" comes back as "ctrl+shift+q".
 */
#include "platform/input/key_press.h"

#include <array>
#include <utility>

namespace eng {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 6> kKeyNames{{
    {Key::Other, "other"},
    {Key::Escape, "escape"},
    {Key::Enter, "enter"},
    {Key::Space, "space"},
    {Key::F11, "f11"},
    {Key::Q, "q"},
}};

}  // namespace

std::optional<KeyPress> KeyPress::parse(std::string_view text) {
  KeyPress press;
  while (true) {
    const std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) break;
    const std::string_view modifier = text.substr(0, plus);
    if (modifier == "ctrl")
      press.ctrl = true;
    else if (modifier == "alt")
      press.alt = true;
    else if (modifier == "shift")
      press.shift = true;
    else
      return std::nullopt;
    // A '+' at the end leaves an empty word, which matches no key: "ctrl+" is refused.
    text.remove_prefix(plus + 1);
  }
  for (const auto& [key, name] : kKeyNames)
    if (text == name) {
      press.key = key;
      return press;
    }
  return std::nullopt;
}

std::string KeyPress::name() const {
  std::string text;
  if (ctrl) text += "ctrl+";
  if (alt) text += "alt+";
  if (shift) text += "shift+";
  for (const auto& [k, n] : kKeyNames)
    if (k == key) text += n;
  return text;
}

}  // namespace eng
