// Reads what a live level shows into the plain boards the planners decide
// on: where each tile is, which pictures belong together, what is already
// joined, placed or uncovered. This is the only place that looks into the
// level components, and it only reads them.
#pragma once

#include "app/autoplay/card_memory.h"
#include "app/autoplay/drop_planner.h"
#include "app/autoplay/level_kind.h"
#include "app/autoplay/link_planner.h"
#include "app/autoplay/memory_planner.h"
#include "app/autoplay/tap_planner.h"

namespace glyph {
class BonusLevel1;
class BonusLevel2;
class DrawLevel;
class HalfLevel;
class Level;
class MemoLevel;
class NormallevelManager;
class ShadowLevel;
}  // namespace glyph

namespace glyph::autoplay {

LinkBoard readLinkBoard(const NormallevelManager& level);
DropBoard readHalfBoard(const HalfLevel& level);
DropBoard readShadowBoard(const ShadowLevel& level);
// While the strip fades over to the next series its gap is shown closed.
DropBoard readGapBoard(const BonusLevel1& level);
DropBoard readSortBoard(const BonusLevel2& level);
// Cards face up are remembered first, so the board carries every picture
// the player has seen.
MemoryBoard readMemoryBoard(const MemoLevel& level, CardMemory& memory);
TapBoard readTapBoard(const DrawLevel& level);

// How much of the level's board is done, 0 to 1; 0 for a kind not known.
float solvedShare(const Level& level, LevelKind kind);

}  // namespace glyph::autoplay
