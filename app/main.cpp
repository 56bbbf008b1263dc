// The glyph program: the game on the engine, in a window or headless.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/game_start.h"
#include "app/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return glyph::runProgramFromArgs("glyph", args, glyph::startGame, std::cout, std::cerr, glyph::kStartScene);
}
