// The player: each frame it looks at the screen as the last frame left it
// and moves the finger, through the engine's pointer input only. It plays
// the current level from what the level's board view shows, with the
// planner of its kind of play, waits while the board is busy after every
// move, presses through the result page, and reports each level it leaves.
// With a mistake rate it now and then makes a wrong move on purpose, so that
// the failure paths are played too.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "app/autoplay/card_memory.h"
#include "app/autoplay/gesture.h"
#include "app/autoplay/level_record.h"
#include "app/autoplay/move.h"
#include "app/autoplay/overlay_player.h"
#include "app/autoplay/progress_model.h"

namespace eng {
class Engine;
}

namespace glyph {
class GameManager;
class Level;
struct BoardView;
}  // namespace glyph

namespace glyph::autoplay {

struct AutoplayConfig {
  int levels = 1;       // levels to play (a retry counts as a level of its own)
  double mistakes = 0;  // chance of a wrong move, 0..1
  double hints = 0.25;  // share of levels on which it asks for a hint when one is offered
  std::uint32_t seed = 1;
  long frameLimit = 90 * 60;  // frames one level may take before the player gives up
  GesturePace pace;
};

class Autoplayer {
 public:
  using LevelReport = std::function<void(const LevelRecord&)>;

  // The engine must outlive the player. report hears of every level left.
  Autoplayer(eng::Engine& engine, AutoplayConfig config, LevelReport report = {});

  // Call once before each engine frame: reads the world and queues this
  // frame's pointer event, if any.
  void beforeFrame();

  bool finished() const { return finished_; }
  // Set when the game never came up (no game controller, no camera), or
  // when the player met a level it could not finish: a player cannot skip
  // a level, so the run stops there.
  const std::string& problem() const { return problem_; }
  // True on the frame that should be kept as the level's picture (the
  // board mid-play); the caller draws it and calls pictureKept.
  bool wantsPicture() const { return pictureDue_; }
  void pictureKept() { pictureTaken_ = true; }
  // Frames a full-screen ad has been up, 0 when none is; and where the ad
  // was asked for ("hint", "special", "boost", or empty).
  int adFrames() const { return overlay_.adFrames(); }
  const std::string& adAskedFor() const { return askedFor_; }
  // The level being played now (its frames still counting).
  const LevelRecord& current() const { return run_; }

  const std::vector<LevelRecord>& records() const { return records_; }
  const ProgressModel& progress() const { return progress_; }
  long framesPlayed() const { return frame_; }

 private:
  enum class Phase { WaitStart, Playing, Result };

  void beginLevel(GameManager& game, Level& level);
  void play(GameManager& game, Level& level);
  void result(GameManager& game);
  void endLevel(Outcome outcome);
  void giveUp(Outcome outcome, const std::string& why);
  std::optional<Move> plan(const BoardView& view, bool mistake, bool preferTaps);
  bool feedGesture();
  void releasePointer();
  void push(const eng::PointerEvent& event);
  Level* activeLevel(const GameManager& game, bool& special, int& index) const;
  // An ad or the review prompt covers the game: the frame is theirs.
  bool overlay();
  bool pressHint(GameManager& game);

  eng::Engine& engine_;
  AutoplayConfig config_;
  LevelReport report_;
  std::mt19937 rng_;

  Phase phase_ = Phase::WaitStart;
  long frame_ = 0;
  bool finished_ = false;
  long waiting_ = 0;  // frames since the last level was left, before the next one started
  std::string problem_;
  std::vector<LevelRecord> records_;
  LevelRecord run_;
  Level* level_ = nullptr;
  ProgressModel progress_;
  bool progressStarted_ = false;

  std::optional<Gesture> gesture_;
  bool pointerDown_ = false;
  eng::Vec2 pointerAt_;
  int settle_ = 0;
  CardMemory memory_;
  bool pictureDue_ = false;
  bool pictureTaken_ = false;

  OverlayPlayer overlay_;
  long overlayFrames_ = 0;  // in a row
  std::string askedFor_;    // where the ad about to show was asked for
  bool hintDue_ = false;    // this level takes a hint when one is offered
};

}  // namespace glyph::autoplay
