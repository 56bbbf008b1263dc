#include "app/autoplay/board_reader.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/field_controller.h"
#include "levels/bonus_level1.h"
#include "levels/bonus_level2.h"
#include "levels/draw_level.h"
#include "levels/half_level.h"
#include "levels/memo_level.h"
#include "levels/normallevel_manager.h"
#include "levels/shadow_level.h"
#include "levels/tile_parts.h"
#include "platform/gfx/sprite_view.h"
#include "platform/scene/scene_object.h"
#include "platform/shapes/polygon_shape.h"

namespace glyph::autoplay {

namespace {

// Where a touch finds the tile: the middle of its collision box, else its
// position.
eng::Vec2 touchPoint(const TileDesp& tile) {
  if (auto box = boxOf(tile)) return box->center();
  return tile.object().worldPosition().xy();
}

bool shown(const TileDesp& tile) { return tile.object().activeInTree(); }

bool pictureShown(const TileDesp& tile) {
  const eng::SpriteView* picture = pictureOf(tile);
  return picture && picture->visible() && picture->color.a > 0.99f;
}

float share(std::size_t done, std::size_t total) {
  return total == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(total);
}

}  // namespace

LinkBoard readLinkBoard(const NormallevelManager& level) {
  LinkBoard board;
  board.columns = level.pairChildCount;
  const FieldController* field = level.currField.get();
  if (!field) return board;
  std::vector<const TileDesp*> order;
  for (const TilesContainer& column : field->AllTiles)
    for (const TileDesp* tile : column.tiles) {
      if (!tile) continue;
      order.push_back(tile);
      const eng::Vec2 at = tile->object().worldPosition().xy();
      board.tiles.push_back({tile->colum, tile->CorrectId, boxOf(*tile).value_or(eng::Bounds{at, at})});
    }
  auto indexOf = [&](const TileDesp* tile) -> std::optional<int> {
    const auto at = std::ranges::find(order, tile);
    if (at == order.end()) return std::nullopt;
    return static_cast<int>(at - order.begin());
  };
  for (const TileGroup& group : level.linkedPairs) {
    std::vector<int>& out = board.groups.emplace_back();
    for (const TileDesp* tile : group)
      if (auto i = indexOf(tile)) out.push_back(*i);
  }
  if (level.lastTappedTile) board.selected = indexOf(level.lastTappedTile);
  return board;
}

DropBoard readHalfBoard(const HalfLevel& level) {
  DropBoard board;
  for (const TileDesp* up : level.upHalfs)
    if (up) board.targets.push_back({up->CorrectId, touchPoint(*up), touchable(*up)});
  for (const TileDesp* down : level.downHalfs)
    if (down) board.pieces.push_back({down->CorrectId, touchPoint(*down), shown(*down) && touchable(*down)});
  return board;
}

DropBoard readShadowBoard(const ShadowLevel& level) {
  DropBoard board;
  for (const TileDesp* shadow : level.shadowTiles)
    if (shadow) board.targets.push_back({shadow->CorrectId, shadow->object().worldPosition().xy(), shown(*shadow)});
  // Pictures above the middle line are placed already.
  for (const TileDesp* picture : level.colorTiles)
    if (picture)
      board.pieces.push_back({picture->CorrectId, touchPoint(*picture),
                              shown(*picture) && touchable(*picture) && picture->object().worldPosition().y <= 0});
  return board;
}

DropBoard readGapBoard(const BonusLevel1& level) {
  DropBoard board;
  if (level.pads.size() < static_cast<std::size_t>(BonusLevel1::kPadCount)) return board;
  const TileDesp* gap = level.pads.back();
  if (!gap) return board;
  const bool steady = std::ranges::all_of(level.pads, [](const TileDesp* pad) {
    const eng::SpriteView* picture = pad ? pictureOf(*pad) : nullptr;
    return !picture || picture->color.a > 0.99f;
  });
  board.targets.push_back({gap->CorrectId, gap->object().worldPosition().xy(), steady && !level.success});
  for (const TileDesp* answer : level.lacks)
    if (answer)
      board.pieces.push_back(
          {answer->CorrectId, touchPoint(*answer), shown(*answer) && touchable(*answer) && pictureShown(*answer)});
  return board;
}

DropBoard readSortBoard(const BonusLevel2& level) {
  DropBoard board;
  const eng::SceneObject* areas[] = {level.are1, level.are2};
  for (int category = 0; category < 2; ++category) {
    const eng::SceneObject* area = areas[category];
    if (!area) continue;
    const auto* zone = area->get<eng::Shape>();
    board.targets.push_back({category, zone ? zone->worldBounds().center() : area->worldPosition().xy(), true});
  }
  if (const TileDesp* waiting = level.currWaitTile; waiting && shown(*waiting) && touchable(*waiting))
    board.pieces.push_back({BonusLevel2::belongsToSecondArea(waiting->CorrectId) ? 1 : 0, touchPoint(*waiting), true});
  return board;
}

MemoryBoard readMemoryBoard(const MemoLevel& level, CardMemory& memory) {
  MemoryBoard board;
  for (const TileDesp* card : level.allTiles) {
    if (!card) continue;
    const eng::SpriteView* picture = pictureOf(*card);
    const bool faceUp = picture && picture->order == MemoLevel::kUncoveredOrder;
    const bool inPlay = card->object().activeFlag();
    if (faceUp && inPlay) memory.seen(*card, card->CorrectId);
    board.cards.push_back({touchPoint(*card), inPlay, faceUp, memory.picture(*card)});
  }
  return board;
}

TapBoard readTapBoard(const DrawLevel& level) {
  TapBoard board;
  const eng::SceneObject& picture = level.object();
  std::vector<const eng::PolygonShape*> missing;
  picture.forEachChild([&](const eng::SceneObject& part) {
    const auto* renderer = part.get<eng::SpriteView>();
    const auto* outline = part.get<eng::PolygonShape>();
    const bool isMissing = !part.destroyed() && !(renderer && renderer->enabled());
    board.parts.push_back({isMissing, std::nullopt});
    missing.push_back(isMissing && outline && outline->enabled() ? outline : nullptr);
  });
  auto insideOther = [&](eng::Vec2 p, const eng::PolygonShape* own) {
    return std::ranges::any_of(missing,
                               [&](const eng::PolygonShape* s) { return s && s != own && s->containsPoint(p); });
  };
  // The grid point nearest the middle of the outline's box that lies inside
  // it and inside no other missing part.
  constexpr int kGrid = 12;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    const eng::PolygonShape* outline = missing[i];
    if (!outline) continue;
    const eng::Bounds box = outline->worldBounds();
    std::optional<eng::Vec2> best;
    float bestDistance = 0;
    for (int gx = 0; gx <= kGrid; ++gx)
      for (int gy = 0; gy <= kGrid; ++gy) {
        const eng::Vec2 p{eng::lerp(box.min.x, box.max.x, static_cast<float>(gx) / kGrid),
                          eng::lerp(box.min.y, box.max.y, static_cast<float>(gy) / kGrid)};
        if (!outline->containsPoint(p) || insideOther(p, outline)) continue;
        const float d = eng::distance(p, box.center());
        if (!best || d < bestDistance) {
          best = p;
          bestDistance = d;
        }
      }
    board.parts[i].inside = best;
  }
  // Somewhere on the picture where nothing is missing: its first part, its
  // middle, a point of its box outside every missing outline, or just below
  // it. The missing parts often cover the first two.
  std::vector<eng::Vec2> candidates;
  if (picture.childCount() > 0) candidates.push_back(picture.child(0).worldPosition().xy());
  candidates.push_back(picture.worldPosition().xy());
  std::optional<eng::Bounds> whole;
  picture.forEachChild([&](const eng::SceneObject& part) {
    const auto* outline = part.get<eng::PolygonShape>();
    if (!outline) return;
    const eng::Bounds box = outline->worldBounds();
    if (!whole) whole = box;
    whole->include(box.min);
    whole->include(box.max);
  });
  if (whole) {
    for (int gy = kGrid; gy >= 0; --gy)
      for (int gx = 0; gx <= kGrid; ++gx)
        candidates.push_back({eng::lerp(whole->min.x, whole->max.x, static_cast<float>(gx) / kGrid),
                              eng::lerp(whole->min.y, whole->max.y, static_cast<float>(gy) / kGrid)});
    constexpr float kBelow = 0.5f;  // world units under the picture's box
    candidates.push_back({whole->center().x, whole->min.y - kBelow});
  }
  for (const eng::Vec2 p : candidates)
    if (!insideOther(p, nullptr)) {
      board.nothingThere = p;
      break;
    }
  return board;
}

float solvedShare(const Level& level, LevelKind kind) {
  switch (kind) {
    case LevelKind::PairLinking: {
      const LinkBoard board = readLinkBoard(dynamic_cast<const NormallevelManager&>(level));
      std::size_t joined = 0;
      for (const auto& group : board.groups) joined += group.size();
      return share(joined, board.tiles.size());
    }
    case LevelKind::Half: {
      const auto& half = dynamic_cast<const HalfLevel&>(level);
      return share(half.completion.size(), half.upHalfs.size());
    }
    case LevelKind::Shadow: {
      const auto& shadow = dynamic_cast<const ShadowLevel&>(level);
      return share(static_cast<std::size_t>(std::ranges::count_if(
                       shadow.shadowTiles, [](const TileDesp* s) { return s && !s->object().activeFlag(); })),
                   shadow.shadowTiles.size());
    }
    case LevelKind::Memory: {
      const auto& memo = dynamic_cast<const MemoLevel&>(level);
      return share(static_cast<std::size_t>(std::ranges::count_if(
                       memo.allTiles, [](const TileDesp* c) { return c && !c->object().activeFlag(); })),
                   memo.allTiles.size());
    }
    case LevelKind::GapFilling: {
      const auto& gap = dynamic_cast<const BonusLevel1&>(level);
      return share(static_cast<std::size_t>(std::max(gap.currGroupId, 0)), gap.Group.size());
    }
    case LevelKind::TwoArea: {
      const auto& sort = dynamic_cast<const BonusLevel2&>(level);
      const std::size_t examples = 2;
      return share(static_cast<std::size_t>(sort.are1FillNum + sort.are2FillNum),
                   sort.allTiles.size() > examples ? sort.allTiles.size() - examples : 0);
    }
    case LevelKind::Tap: {
      const TapBoard board = readTapBoard(dynamic_cast<const DrawLevel&>(level));
      const auto missing = std::ranges::count_if(board.parts, [](const TapPart& p) { return p.missing; });
      return share(board.parts.size() - static_cast<std::size_t>(missing), board.parts.size());
    }
    case LevelKind::Unknown:
      break;
  }
  return 0;
}

}  // namespace glyph::autoplay
