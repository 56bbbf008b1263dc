// What the player remembers of the memory board: the picture of every card
// it has seen face up during the current run of the level, by the card's
// place on the board. A new run deals the pictures afresh, so the memory is
// forgotten then.
#pragma once

#include <cstddef>
#include <map>
#include <optional>

namespace glyph::autoplay {

class CardMemory {
 public:
  void seen(std::size_t card, int picture) { pictures_[card] = picture; }
  std::optional<int> picture(std::size_t card) const {
    const auto at = pictures_.find(card);
    return at == pictures_.end() ? std::nullopt : std::optional<int>(at->second);
  }
  void forget() { pictures_.clear(); }

 private:
  std::map<std::size_t, int> pictures_;
};

}  // namespace glyph::autoplay
