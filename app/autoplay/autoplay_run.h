// A whole autoplay run for the program: the player, the report lines as
// levels end, the pictures for the contact sheet, and the closing summary
// with the speed of the run. The program calls it around each frame.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplayer.h"
#include "app/autoplay/contact_sheet.h"
#include "platform/render/rgba_image.h"

namespace eng {
class Engine;
class Log;
}  // namespace eng

namespace glyph::autoplay {

// The contact sheet shows the first levels of a long run; the summary file
// beside it lists them all.
inline constexpr std::size_t kSheetLevels = 120;
// An ad's picture is kept this many frames after it opened: the video is
// playing by then, and an early close comes later.
inline constexpr int kAdPictureFrames = 30;

// The special levels among those played, each once in the order first
// played: "half 0, memory 1", or "none".
std::string specialLevelsPlayed(const std::vector<LevelRecord>& records);

struct AutoplayRunOptions {
  AutoplayConfig player;
  // Where the contact sheet goes (a summary text file beside it); none for
  // no sheet.
  std::optional<std::filesystem::path> contactSheet;
  double frameRate = 60;  // frames per second of game time, for the speed
};

class AutoplayRun {
 public:
  AutoplayRun(eng::Engine& engine, AutoplayRunOptions options, std::ostream& out);

  void beforeFrame();
  bool finished() const { return player_.finished(); }
  // Whether the frame just run should be drawn and handed to keepPicture.
  bool wantsPicture() const {
    return options_.contactSheet && sheet_.size() < kSheetLevels && (player_.wantsPicture() || adPictureDue());
  }
  void keepPicture(const eng::RgbaImage& frame);

  // Prints the summary and writes the contact sheet and the summary file.
  // False when the game could not be played or a file not written.
  bool finish(eng::Log& log);

  const Autoplayer& player() const { return player_; }

 private:
  void onLevel(const LevelRecord& record);
  // The first ad of the run gets a picture of its own, a moment after it opened.
  bool adPictureDue() const { return !adPictureTaken_ && player_.adFrames() == kAdPictureFrames; }
  std::string summaryText() const;

  eng::Engine& engine_;
  AutoplayRunOptions options_;
  std::ostream& out_;
  Autoplayer player_;
  ContactSheet sheet_;
  std::optional<eng::RgbaImage> picture_;  // of the level being played
  std::chrono::steady_clock::time_point started_;
  bool announced_ = false;
  bool adPictureTaken_ = false;
};

}  // namespace glyph::autoplay
