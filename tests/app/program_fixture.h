// Runs the built glyph program as a shell would, with no display reachable
// whatever the machine running the tests has, in a fresh folder per test
// whose data directory asks for no first-open report.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace glyph::testing {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A directory of its own: test runs of other checkouts may run the same
    // test at the same time, and the game keeps its data directory to itself.
    temp_ = std::make_unique<eng::testing::TempDir>();
    dir = temp_->path();
    std::filesystem::create_directories(data());
    // The game reports its first start to a tracker; the tests stay on this machine.
    std::ofstream(data() / "settings.json") << R"({"tracker_app_id_android": "", "netstate_probe_url": ""})";
  }

  std::filesystem::path data() const { return dir / "data"; }
  std::unique_ptr<eng::testing::TempDir> temp_;

  // args as a shell reads them; nothing is added to them.
  ProgramRun runGlyph(const std::string& args) const {
    const std::filesystem::path outputFile = dir / "output.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy '" +
                                std::string(GLYPH_PROGRAM) + "' " + args + " > '" + outputFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outputFile)};
  }

  std::filesystem::path dir;
};

}  // namespace glyph::testing
