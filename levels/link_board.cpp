/*
 * Keeps the groups of linked tiles as plain lists of pointers and answers questions about them by
 * searching those lists from the front. canLink and linkBreakOrigin only inspect, while join and
 * breakLink change the list handed in; none of them calls another to check the move first, so the
 * caller must put them in order. The tiles are not owned here, and no state is kept between calls.
 */
#include "levels/link_board.h"

#include <algorithm>
#include <cstdlib>

namespace glyph::link_board {
namespace {

// Two columns pair up; three chain through the middle column.
constexpr int kChainColumns = 3;
constexpr int kMiddleColumn = 1;

bool holdsColumn(const TileGroup& group, int colum) {
  return std::any_of(group.begin(), group.end(), [colum](const TileDesp* t) { return t && t->colum == colum; });
}

bool contains(const TileGroup& group, const TileDesp* tile) {
  return std::find(group.begin(), group.end(), tile) != group.end();
}

void sortByColumn(TileGroup& group) {
  std::stable_sort(group.begin(), group.end(),
                   [](const TileDesp* a, const TileDesp* b) { return a->colum < b->colum; });
}

// Needs a pointer into this very list, since the index comes from pointer subtraction. Erasing
// shifts the later groups, so group pointers obtained earlier must not be used afterwards.
void removeGroup(LinkedPairs& pairs, const TileGroup* group) { pairs.erase(pairs.begin() + (group - pairs.data())); }

template <class Pairs>
auto* firstGroupOf(Pairs& pairs, const TileDesp* tile) {
  // The operand of decltype is not evaluated, so an empty list is fine here. The type follows the
  // constness of the list, which lets one body serve both forms of groupOf.
  decltype(&pairs.front()) found = nullptr;
  if (!tile) return found;
  for (auto& group : pairs)
    if (contains(group, tile)) return &group;
  return found;
}

}  // namespace

TileGroup* groupOf(LinkedPairs& pairs, const TileDesp* tile) { return firstGroupOf(pairs, tile); }

const TileGroup* groupOf(const LinkedPairs& pairs, const TileDesp* tile) { return firstGroupOf(pairs, tile); }

bool inAnyGroup(const LinkedPairs& pairs, const TileDesp* tile) { return groupOf(pairs, tile) != nullptr; }

bool canLink(const LinkedPairs& pairs, int pairChildCount, const TileDesp& a, const TileDesp& b) {
  if (a.colum == b.colum) return false;
  if (pairChildCount < kChainColumns) return true;
  if (std::abs(a.colum - b.colum) > 1) return false;
  // Only b's group is examined, so the order of the arguments matters. If b in column 1 is already
  // chained to a tile of column 0, another tile of column 0 is refused as a.
  const TileGroup* group = groupOf(pairs, &b);
  return !group || !holdsColumn(*group, a.colum);
}

void join(LinkedPairs& pairs, TileDesp& a, TileDesp& b) {
  for (TileGroup& group : pairs) {
    // The search stops at the first group with either tile. If a is in group 0 and b in group 1, b
    // is added to group 0 and also stays in group 1.
    const bool hasA = contains(group, &a);
    const bool hasB = contains(group, &b);
    if (!hasA && !hasB) continue;
    if (!hasA) group.push_back(&a);
    if (!hasB) group.push_back(&b);
    sortByColumn(group);
    return;
  }
  TileGroup group{&a, &b};
  sortByColumn(group);
  pairs.push_back(std::move(group));
}

std::vector<TileDesp*> breakLink(LinkedPairs& pairs, int pairChildCount, const TileDesp& t) {
  TileGroup* group = groupOf(pairs, &t);
  if (!group) return {};
  if (pairChildCount < kChainColumns) {
    // Copied before the erase, which destroys the group that the pointer refers to.
    TileGroup leaving = *group;
    removeGroup(pairs, group);
    return leaving;
  }
  if (t.colum != kMiddleColumn) {
    auto at = std::find(group->begin(), group->end(), &t);
    TileDesp* leaving = *at;
    group->erase(at);
    return {leaving};
  }
  if (static_cast<int>(group->size()) < pairChildCount) return {};
  TileGroup leaving = *group;
  removeGroup(pairs, group);
  return leaving;
}

bool linkBreakOrigin(const LinkedPairs& pairs, const TileDesp& a, const TileDesp& b) {
  for (const TileGroup& group : pairs) {
    if (!contains(group, &a)) continue;
    // For a in column 1 paired with column 0, a target in column 2 gives false and the chain can
    // grow, while another target in column 0 gives true.
    if (group.size() == 2) return holdsColumn(group, b.colum);
    if (group.size() == 3) return true;
  }
  return false;
}

TileDesp* memberOfColumn(const LinkedPairs& pairs, const TileDesp& t, int colum) {
  const TileGroup* group = groupOf(pairs, &t);
  if (!group) return nullptr;
  auto member =
      std::find_if(group->begin(), group->end(), [colum](const TileDesp* m) { return m && m->colum == colum; });
  return member != group->end() ? *member : nullptr;
}

bool childrenAllLinked(const LinkedPairs& pairs, int pairChildCount, const TileDesp* t) {
  const TileGroup* group = groupOf(pairs, t);
  return group && static_cast<int>(group->size()) == pairChildCount;
}

bool hasLinked(const LinkedPairs& pairs, int pairChildCount, const TileDesp* t) {
  const TileGroup* group = groupOf(pairs, t);
  // Differs from childrenAllLinked for an oversized group: three tiles with a count of two pass
  // here but fail there.
  return group && static_cast<int>(group->size()) >= pairChildCount;
}

bool allLinked(const LinkedPairs& pairs, int pairChild, int pairsCount) {
  if (static_cast<int>(pairs.size()) < pairsCount) return false;
  return std::all_of(pairs.begin(), pairs.end(),
                     [pairChild](const TileGroup& g) { return static_cast<int>(g.size()) >= pairChild; });
}

// An empty list passes, so the number of groups has to be checked separately, as allLinked does.
bool checkSuccess(const LinkedPairs& pairs, int pairChild) {
  for (const TileGroup& group : pairs) {
    if (group.empty() || static_cast<int>(group.size()) < pairChild) return false;
    for (const TileDesp* tile : group)
      if (!belongTogether(*tile, *group.front())) return false;
  }
  return true;
}

std::vector<WrongLink> wrongLinks(const LinkedPairs& pairs) {
  std::vector<WrongLink> wrong;
  for (const TileGroup& group : pairs) {
    if (group.empty()) continue;
    const TileDesp* reference = group.front();
    for (const TileDesp* tile : group) {
      if (belongTogether(*tile, *reference)) continue;
      wrong.push_back({tile, reference});
      // Moving the reference on makes pictures P, Q, P give two wrong links, Q to the first P and
      // the last P to Q, while P, Q, Q gives just one.
      reference = tile;
    }
  }
  return wrong;
}

}  // namespace glyph::link_board
