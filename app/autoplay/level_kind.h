// The kinds of level the player knows, told apart by the level component the
// current level object carries.
#pragma once

#include <string>
#include <string_view>

namespace glyph {
class Level;
}

namespace glyph::autoplay {

enum class LevelKind { PairLinking, Half, Shadow, Memory, GapFilling, TwoArea, Tap, Unknown };

LevelKind kindOf(const Level& level);
// The name in the player's report lines: "pair-linking", "half", ...
std::string_view kindName(LevelKind kind);
// The component's type, for a kind the player does not know.
std::string typeNameOf(const Level& level);

}  // namespace glyph::autoplay
