// The scene hook of the glyph program: the game itself, brought up through
// its session, with the deep link of the command line handed to the social
// service once the game has started, as a link that opened the app arrives.
#pragma once

#include "app/game/game_session.h"
#include "app/program.h"

namespace glyph {

// The scene file startGame loads, for the program to read ahead.
inline constexpr std::string_view kStartScene = GameSession::kGameScene;

// A refused game scene answers its errors and leaves the world empty.
BuiltScene startGame(eng::Engine& engine, const Options& options);

}  // namespace glyph
