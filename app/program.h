// The glyph program around its scene: reads the command line, opens the
// window (or draws headless when there is no display), plays any pointer
// script, runs the frame loop and writes the screenshots asked for. What is
// played comes from the scene hook, so the same set-up serves the game, the
// demonstration scene and the tests.
#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string_view>

#include "app/options.h"

namespace eng {
class Engine;
}

namespace glyph {

// Builds the scene into the engine's world before the first frame.
using SceneBuilder = std::function<void(eng::Engine&)>;

// Exit codes: 0 done, 1 the game could not start or save a screenshot,
// 2 a bad command line or an unreadable file.
int runProgram(const Options& options, const SceneBuilder& buildScene, std::ostream& out, std::ostream& err);

// Parses args (after the program name), answers --help and errors, then runs.
int runProgramFromArgs(std::string_view programName, std::span<const std::string_view> args,
                       const SceneBuilder& buildScene, std::ostream& out, std::ostream& err);

}  // namespace glyph
