// The glyph program's command line: what it understands, and the reading of
// it into Options, kept apart from running so it can be tested alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glyph {

// A headless run without --frames stops after this many frames.
inline constexpr long kDefaultHeadlessFrames = 180;

struct FrameSize {
  int width = 1080;
  int height = 1920;
  friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

struct Options {
  std::optional<std::filesystem::path> dataDir;
  bool headless = false;
  std::optional<long> frames;                       // run this many frames, then exit
  std::optional<float> fixedDt;                     // seconds per frame instead of the real time
  std::optional<std::filesystem::path> screenshot;  // the last frame
  long screenshotEvery = 0;                         // 0: not every K-th frame
  std::filesystem::path screenshotDir;              // where those go
  std::optional<std::filesystem::path> script;
  std::optional<std::uint32_t> seed;
  FrameSize headlessSize;
  std::optional<std::filesystem::path> assetDir;      // instead of the built-in content
  std::optional<std::string> deepLink;                // the app was opened through this link
  std::optional<int> autoplay;                        // the game plays this many levels by itself
  double mistakes = 0;                                // chance of a wrong move while autoplaying
  bool noDraw = false;                                // headless: draw only the frames that are kept
  std::optional<std::filesystem::path> contactSheet;  // autoplay's pictures of the levels
  bool noContactSheet = false;                        // autoplay keeps no pictures at all
  std::optional<int> headlessAutoplay;                // a headless run without --autoplay plays this many levels
  bool printProgress = false;                         // print the stored progress and exit
};

struct ParsedOptions {
  enum class Outcome { Run, Help, Error };
  Outcome outcome = Outcome::Run;
  Options options;
  std::string error;  // for Error: what was wrong, in one line
};

// Reads the arguments after the program name. Both "--frames 5" and
// "--frames=5" are understood. Files are not opened here.
ParsedOptions parseOptions(std::span<const std::string_view> args);

// The text --help prints.
std::string usageText(std::string_view programName);

}  // namespace glyph
