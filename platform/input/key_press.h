// A key pressed on the keyboard, as the window or a key script reports it:
// which key and which modifiers were held. Only the keys the game acts on
// are told apart; every other key is Other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class Key { Other, Escape, Enter, Space, F11, Q };

struct KeyPress {
  Key key = Key::Other;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;

  friend constexpr bool operator==(const KeyPress&, const KeyPress&) = default;

  // "escape", "ctrl+q", "alt+enter": the modifiers, then the key, joined by
  // '+', in lower case. Other keys read and print as "other".
  static std::optional<KeyPress> parse(std::string_view text);
  std::string name() const;
};

}  // namespace eng
