/*
 * Picks the next card by searching the board afresh on each call and keeping nothing between
 * calls, so the memory lives in the cards' seenId. The number of face-up cards decides the case:
 * two or more wait, one looks for a partner, none opens a new pair. Every search goes through
 * findCard, which skips cards out of play and returns the lowest matching index.
 */
#include "app/autoplay/memory_planner.h"

#include <algorithm>

namespace glyph::autoplay {

namespace {

using Cards = std::vector<MemoryCard>;

std::optional<std::size_t> findCard(const Cards& cards, auto&& wanted) {
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i].inPlay && wanted(i, cards[i])) return i;
  return std::nullopt;
}

std::optional<std::size_t> unseenOtherThan(const Cards& cards, std::size_t up) {
  return findCard(cards, [&](std::size_t i, const MemoryCard& c) { return i != up && !c.seenId; });
}

}  // namespace

std::optional<Move> planMemory(const MemoryBoard& board, bool mistake) {
  const Cards& cards = board.cards;
  const auto upCount = std::ranges::count_if(cards, [](const MemoryCard& c) { return c.inPlay && c.faceUp; });
  if (upCount >= 2) return std::nullopt;
  auto tapCard = [&](std::size_t i) { return Move::tap(cards[i].centre); };

  if (upCount == 1) {
    // The count of one guarantees a hit, so the result is dereferenced unchecked.
    const std::size_t up = *findCard(cards, [](std::size_t, const MemoryCard& c) { return c.faceUp; });
    const std::optional<int> id = cards[up].seenId;
    const auto partner =
        findCard(cards, [&](std::size_t i, const MemoryCard& c) { return i != up && id && c.seenId == id; });
    if (partner && !mistake) return tapCard(*partner);
    if (auto other = unseenOtherThan(cards, up)) return tapCard(*other);
    // Without a known partner the comparison with the empty optional is true for every index, so
    // only the face-up card is ruled out.
    if (auto any = findCard(cards, [&](std::size_t i, const MemoryCard&) { return i != up && i != partner; }))
      return tapCard(*any);
    // Reached on a mistake when the partner is the only other card left.
    if (partner) return tapCard(*partner);
    return std::nullopt;
  }

  // With seenId 3, none, 5, 3 this taps card 0; once that is up, the next call finds card 3 as its
  // partner.
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (!cards[i].inPlay || !cards[i].seenId) continue;
    const auto pair =
        findCard(cards, [&](std::size_t j, const MemoryCard& c) { return j != i && c.seenId == cards[i].seenId; });
    if (pair) return tapCard(i);
  }
  if (auto unseen = findCard(cards, [](std::size_t, const MemoryCard& c) { return !c.seenId; }))
    return tapCard(*unseen);
  if (auto any = findCard(cards, [](std::size_t, const MemoryCard&) { return true; })) return tapCard(*any);
  return std::nullopt;
}

}  // namespace glyph::autoplay
