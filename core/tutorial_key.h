// The tutorial-key convention: each level type keeps one key in the player's
// store (see GameConstant). Its tutorial shows until the first level of that
// type is solved, which writes 1 under the key; an absent key counts as 0.
#pragma once

#include <string_view>

namespace eng {
class KeyValueStore;
}

namespace glyph {

bool tutorialDue(const eng::KeyValueStore& store, std::string_view key);
void markTutorialDone(eng::KeyValueStore& store, std::string_view key);

}  // namespace glyph
