// What the player remembers of the memory board: the picture of every card
// it has seen face up during the current run of the level. A new run deals
// the pictures afresh, so the memory is forgotten then.
#pragma once

#include <map>
#include <optional>

namespace glyph {
class TileDesp;
}

namespace glyph::autoplay {

class CardMemory {
 public:
  void seen(const TileDesp& card, int picture) { pictures_[&card] = picture; }
  std::optional<int> picture(const TileDesp& card) const {
    const auto at = pictures_.find(&card);
    return at == pictures_.end() ? std::nullopt : std::optional<int>(at->second);
  }
  void forget() { pictures_.clear(); }

 private:
  std::map<const TileDesp*, int> pictures_;
};

}  // namespace glyph::autoplay
