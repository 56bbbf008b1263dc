// Turns what a level shows of its board into the plain boards the planners
// decide on. It reads the level's board view only: what a player sees,
// never the level's own state.
#pragma once

#include "app/autoplay/card_memory.h"
#include "app/autoplay/drop_planner.h"
#include "app/autoplay/link_planner.h"
#include "app/autoplay/memory_planner.h"
#include "app/autoplay/tap_planner.h"
#include "core/board_view.h"

namespace glyph::autoplay {

LinkBoard readLinkBoard(const BoardView& view);
// Pieces and targets of the same match belong together.
DropBoard readDropBoard(const BoardView& view);
// Cards face up are remembered first, so the board carries every picture
// the player has seen.
MemoryBoard readMemoryBoard(const BoardView& view, CardMemory& memory);
TapBoard readTapBoard(const BoardView& view);

}  // namespace glyph::autoplay
