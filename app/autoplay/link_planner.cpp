#include "app/autoplay/link_planner.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace glyph::autoplay {

namespace {

int groupOf(const LinkBoard& board, int tile) {
  for (std::size_t g = 0; g < board.groups.size(); ++g)
    if (std::ranges::find(board.groups[g], tile) != board.groups[g].end()) return static_cast<int>(g);
  return -1;
}

bool isFree(const LinkBoard& board, int tile) { return groupOf(board, tile) < 0; }

bool groupHasColumn(const LinkBoard& board, int group, int column) {
  return std::ranges::any_of(board.groups[static_cast<std::size_t>(group)],
                             [&](int t) { return board.tiles[static_cast<std::size_t>(t)].column == column; });
}

const LinkTile& tileAt(const LinkBoard& board, int tile) { return board.tiles[static_cast<std::size_t>(tile)]; }

// The free tile of `column` that belongs with `id` (or, for a mistake, the
// first that does not); failing that, any free tile of the column.
std::optional<int> partnerIn(const LinkBoard& board, int column, int id, bool mistake) {
  std::optional<int> right, wrong;
  for (std::size_t t = 0; t < board.tiles.size(); ++t) {
    const int i = static_cast<int>(t);
    if (board.tiles[t].column != column || !isFree(board, i)) continue;
    auto& slot = board.tiles[t].correctId == id ? right : wrong;
    if (!slot) slot = i;
  }
  if (mistake && wrong) return wrong;
  return right ? right : wrong;
}

// Two tiles to join: `anchor` already stands where the group grows from
// (the middle of an unfinished chain, or the first tile of a new pair), and
// `joiner` comes to it.
struct Join {
  int anchor;
  int joiner;
};

std::optional<Join> chooseJoin(const LinkBoard& board, bool mistake) {
  // An unfinished chain always holds its middle tile: outer tiles leave a
  // chain alone and the middle one only leaves a complete chain.
  for (std::size_t g = 0; g < board.groups.size(); ++g) {
    const auto& group = board.groups[g];
    if (static_cast<int>(group.size()) >= board.columns) continue;
    const auto middle = std::ranges::find_if(group, [&](int t) { return tileAt(board, t).column == 1; });
    if (middle == group.end() || groupOf(board, *middle) != static_cast<int>(g)) continue;
    for (const int column : {0, 2}) {
      if (groupHasColumn(board, static_cast<int>(g), column)) continue;
      if (auto joiner = partnerIn(board, column, tileAt(board, *middle).correctId, mistake))
        return Join{*middle, *joiner};
    }
  }
  for (std::size_t t = 0; t < board.tiles.size(); ++t) {
    const int first = static_cast<int>(t);
    if (board.tiles[t].column != 0 || !isFree(board, first)) continue;
    if (auto partner = partnerIn(board, 1, board.tiles[t].correctId, mistake)) return Join{first, *partner};
  }
  return std::nullopt;
}

bool segmentCrossesBox(eng::Vec2 a, eng::Vec2 b, const eng::Bounds& box) {
  // Clips the segment against the box's slabs.
  float lo = 0, hi = 1;
  const float d[2] = {b.x - a.x, b.y - a.y};
  const float p[2] = {a.x, a.y};
  const float mins[2] = {box.min.x, box.min.y};
  const float maxs[2] = {box.max.x, box.max.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(d[axis]) < 1e-9f) {
      if (p[axis] < mins[axis] || p[axis] > maxs[axis]) return false;
      continue;
    }
    float t0 = (mins[axis] - p[axis]) / d[axis];
    float t1 = (maxs[axis] - p[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

// Whether a drag from `from` to `to` reaches `to` before any tile that would
// link to `from` on the way.
bool clearDrag(const LinkBoard& board, int from, int to) {
  const eng::Vec2 a = tileAt(board, from).box.center();
  const eng::Vec2 b = tileAt(board, to).box.center();
  for (std::size_t t = 0; t < board.tiles.size(); ++t) {
    const int other = static_cast<int>(t);
    if (other == from || other == to || !canLink(board, other, from)) continue;
    if (segmentCrossesBox(a, b, board.tiles[t].box)) return false;
  }
  return true;
}

eng::Vec2 centreOf(const LinkBoard& board, int tile) { return tileAt(board, tile).box.center(); }

}  // namespace

bool canLink(const LinkBoard& board, int a, int b) {
  const LinkTile& ta = tileAt(board, a);
  const LinkTile& tb = tileAt(board, b);
  if (ta.column == tb.column) return false;
  if (board.columns < 3) return true;
  if (std::abs(ta.column - tb.column) > 1) return false;
  const int group = groupOf(board, b);
  return group < 0 || !groupHasColumn(board, group, ta.column);
}

std::optional<Move> planLink(const LinkBoard& board, LinkChoice choice) {
  const auto join = chooseJoin(board, choice.mistake);
  if (!join) return std::nullopt;
  const auto [anchor, joiner] = *join;
  std::optional<int> selected = board.selected;
  if (selected && (*selected < 0 || *selected >= static_cast<int>(board.tiles.size()))) selected.reset();

  if (selected == joiner) return Move::tap(centreOf(board, anchor));
  if (selected && *selected != anchor) {
    // A press on a tile that can link to the waiting one would join them;
    // one of the two tiles wanted always cannot, and becomes the waiting one.
    const int first = canLink(board, anchor, *selected) ? joiner : anchor;
    return Move::tap(centreOf(board, first));
  }
  // Nothing waits, or the anchor does.
  if (choice.preferTaps || !clearDrag(board, anchor, joiner))
    return Move::tap(centreOf(board, selected == anchor ? joiner : anchor));

  std::vector<eng::Vec2> path{centreOf(board, anchor), centreOf(board, joiner)};
  // A new chain of three goes on in the same stroke to the third column.
  if (board.columns == 3 && isFree(board, anchor) && tileAt(board, anchor).column == 0) {
    LinkBoard after = board;
    after.groups.push_back({anchor, joiner});
    if (auto third = partnerIn(after, 2, tileAt(board, joiner).correctId, false))
      if (clearDrag(after, joiner, *third)) path.push_back(centreOf(board, *third));
  }
  return Move::drag(std::move(path));
}

}  // namespace glyph::autoplay
