// The glyph program around its scene: reads the command line, opens the
// window (or draws headless when there is no display), plays any pointer
// script, runs the frame loop and writes the screenshots asked for. What is
// played comes from the scene hook, so the same set-up serves the game and
// the tests.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace eng {
class Engine;
}

namespace glyph {

// What the scene hook built: an owner kept for the whole run and released
// after the last frame, before the engine (the game session with the
// services its components use), or why it could not start, which the
// program prints before it exits with 1.
struct BuiltScene {
  std::shared_ptr<void> owner;
  std::vector<std::string> errors;
};

// Builds the scene into the engine's world before the first frame.
using SceneBuilder = std::function<BuiltScene(eng::Engine&, const Options&)>;

// Exit codes: 0 done, 1 the game could not start or save a screenshot,
// 2 a bad command line or an unreadable file. readAheadScene names the scene
// file the hook loads (a resource path), read and parsed with its includes
// on worker threads from the start; empty for a hook that loads none.
int runProgram(const Options& options, const SceneBuilder& buildScene, std::ostream& out, std::ostream& err,
               std::string_view readAheadScene = {});

// Parses args (after the program name), answers --help and errors, then runs.
int runProgramFromArgs(std::string_view programName, std::span<const std::string_view> args,
                       const SceneBuilder& buildScene, std::ostream& out, std::ostream& err,
                       std::string_view readAheadScene = {});

}  // namespace glyph
