/*
 * Compares the drawings of a frame with those of the frame before and works out which rectangles
 * must be painted again. A frame runs through begin(), one add() for each drawing in painting
 * order, then finish(), which matches the drawings, collects damage, joins it into separate
 * regions and finally swaps the two frames. The swap leaves the older description in current_, so
 * begin() must come before the next add().
 */
#include "platform/render/frame_damage.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {

// Only narrows the search: different keys may share a hash, so finish() compares the words
// themselves too.
std::uint64_t hashOf(std::span<const std::uint32_t> key) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const std::uint32_t w : key) {
    h ^= w;
    h *= 0x100000001b3u;
  }
  return h;
}

// Edges that merely touch do not count: x from 0 to 10 and x from 10 to 15 share no pixel.
bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The smallest rectangle around both, which may take in pixels that belong to neither.
SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::int64_t area(const SDL_Rect& r) { return std::int64_t{r.w} * r.h; }

}  // namespace

void FrameDamage::begin(PixelSize size) {
  current_.size = size;
  current_.drawings.clear();
  current_.keys.clear();
}

void FrameDamage::add(const SDL_Rect& bounds, bool wholeOnly, std::span<const std::uint32_t> key, bool opaque) {
  Drawing d;
  d.bounds = bounds;
  d.wholeOnly = wholeOnly;
  d.opaque = opaque;
  d.hash = hashOf(key);
  // An offset rather than a pointer, since the shared word list may move as it grows. It is taken
  // before the words are appended.
  d.keyAt = static_cast<std::uint32_t>(current_.keys.size());
  d.keySize = static_cast<std::uint32_t>(key.size());
  current_.keys.insert(current_.keys.end(), key.begin(), key.end());
  current_.drawings.push_back(d);
}

// Keeps only the part within the frame; a drawing wholly outside adds no region.
void FrameDamage::damage(const SDL_Rect& r) {
  const SDL_Rect frame{0, 0, current_.size.width, current_.size.height};
  SDL_Rect part;
  if (SDL_IntersectRect(&r, &frame, &part)) regions_.push_back(part);
}

void FrameDamage::settle() {
  // Each pass makes one join at most and starts over, because the larger rectangle may now overlap
  // a region already checked. Every join removes a region, so the loop ends.
  for (bool joinedAny = true; joinedAny;) {
    joinedAny = false;
    for (std::size_t i = 0; i < regions_.size() && !joinedAny; ++i)
      for (std::size_t j = i + 1; j < regions_.size(); ++j)
        if (overlap(regions_[i], regions_[j])) {
          regions_[i] = joined(regions_[i], regions_[j]);
          regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(j));
          joinedAny = true;
          break;
        }
    if (joinedAny || regions_.size() <= kMostRegions) continue;
    // Too many: join the two whose join adds the least.
    std::size_t bestI = 0, bestJ = 1;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < regions_.size(); ++i)
      for (std::size_t j = i + 1; j < regions_.size(); ++j) {
        // Two 10x10 squares with a gap of 10 between them join to 30x10, adding 300 - 100 - 100 =
        // 100 pixels.
        const std::int64_t added = area(joined(regions_[i], regions_[j])) - area(regions_[i]) - area(regions_[j]);
        if (added < least) {
          least = added;
          bestI = i;
          bestJ = j;
        }
      }
    regions_[bestI] = joined(regions_[bestI], regions_[bestJ]);
    // bestJ is always greater than bestI, so erasing it leaves the joined region in place.
    regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(bestJ));
    joinedAny = true;
  }
}

// Returns true when it added a region. That region overlaps the one that reached it, so settle()
// has to run afterwards.
bool FrameDamage::widenForWholeDrawings() {
  bool widened = false;
  const SDL_Rect frame{0, 0, current_.size.width, current_.size.height};
  for (const Drawing& d : current_.drawings) {
    SDL_Rect bounds;
    // Clipped first, as regions lie within the frame: unclipped bounds that stick out could never
    // be contained in one.
    if (!d.wholeOnly || !SDL_IntersectRect(&d.bounds, &frame, &bounds)) continue;
    bool reached = false, inside = false;
    for (const SDL_Rect& r : regions_)
      if (overlap(r, bounds)) {
        reached = true;
        inside = inside || contains(r, bounds);
      }
    if (reached && !inside) {
      regions_.push_back(bounds);
      widened = true;
    }
  }
  return widened;
}

std::span<const SDL_Rect> FrameDamage::finish(bool all) {
  regions_.clear();
  const PixelSize size = current_.size;
  const SDL_Rect whole{0, 0, size.width, size.height};
  if (all || !havePrevious_ || !(previous_.size == size)) {
    regions_.push_back(whole);
  } else {
    // Matched in painting order: each drawing takes the first equal one
    // of the previous frame after the one matched before it.
    byHash_.clear();
    for (std::uint32_t i = 0; i < previous_.drawings.size(); ++i) byHash_.emplace_back(previous_.drawings[i].hash, i);
    std::sort(byHash_.begin(), byHash_.end());
    matched_.assign(previous_.drawings.size(), false);
    // Place of the last match in the previous frame; -1 lets the first search begin at 0.
    std::int64_t last = -1;
    for (const Drawing& d : current_.drawings) {
      // Finds the first entry with this hash that lies after the last match. If the previous frame
      // was A, B and this one is B, A, then B matches place 1, A is sought from place 2 and not
      // found, and A is damaged in both frames.
      auto it = std::lower_bound(byHash_.begin(), byHash_.end(),
                                 std::pair<std::uint64_t, std::uint32_t>{d.hash, static_cast<std::uint32_t>(last + 1)});
      bool found = false;
      for (; it != byHash_.end() && it->first == d.hash; ++it) {
        const Drawing& p = previous_.drawings[it->second];
        const auto a = current_.key(d), b = previous_.key(p);
        if (std::equal(a.begin(), a.end(), b.begin(), b.end()) && p.wholeOnly == d.wholeOnly &&
            p.bounds.x == d.bounds.x && p.bounds.y == d.bounds.y && p.bounds.w == d.bounds.w &&
            p.bounds.h == d.bounds.h) {
          matched_[it->second] = true;
          last = it->second;
          found = true;
          break;
        }
      }
      if (!found) damage(d.bounds);
    }
    // What was not matched has gone, changed or moved in the order, so the place where it lay is
    // painted again.
    for (std::size_t i = 0; i < previous_.drawings.size(); ++i)
      if (!matched_[i]) damage(previous_.drawings[i].bounds);
    settle();
    // Each widening only grows the regions; a frame that keeps widening is
    // painted whole.
    int rounds = 0;
    // Joining can make a region reach further whole-only drawings, hence the repetition; the ninth
    // widening gives up and takes the whole frame.
    while (!regions_.empty() && widenForWholeDrawings()) {
      settle();
      if (++rounds > 8) {
        regions_.assign(1, whole);
        break;
      }
    }
    // The regions no longer overlap, so their areas add up without counting a pixel twice. In a
    // 1000x1000 frame, 700,000 damaged pixels exceed the 0.6 share and become one region.
    std::int64_t damaged = 0;
    for (const SDL_Rect& r : regions_) damaged += area(r);
    if (static_cast<double>(damaged) > kWholeFrameShare * static_cast<double>(area(whole))) regions_.assign(1, whole);
  }
  // 0 means painting from the first drawing. Later opaque drawings overwrite earlier ones below,
  // so the topmost that covers the region wins.
  firstShown_.assign(regions_.size(), 0);
  for (std::size_t i = 0; i < current_.drawings.size(); ++i) {
    const Drawing& d = current_.drawings[i];
    if (!d.opaque) continue;
    for (std::size_t r = 0; r < regions_.size(); ++r)
      if (contains(d.bounds, regions_[r])) firstShown_[r] = i;
  }
  // The frame just described becomes the one to compare with, and its old buffers are reused by
  // the next begin().
  std::swap(previous_, current_);
  havePrevious_ = true;
  // The span views regions_, so it holds only until the next finish().
  return regions_;
}

}  // namespace eng
