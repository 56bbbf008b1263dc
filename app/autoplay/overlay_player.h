// What the player does with whatever covers the game: a full-screen ad (it
// waits for the close button and presses it, or, as one of its wrong moves,
// closes a video early) and the store-review prompt (it picks an answer and
// presses it, once per dialog). Only through the pointer, like every other
// move. Something that pops up while the finger is down on the game (a press
// on the result page, say) makes the player lift it first, as a person
// would: a press is only a press from a finger that was up.
#pragma once

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "app/autoplay/gesture.h"

namespace eng {
class Engine;
}

namespace glyph::autoplay {

class OverlayPlayer {
 public:
  // How an ad the player sat through ended.
  struct Watched {
    bool paid = false;  // watched to its reward (an interstitial always counts)
  };

  // engine must outlive the player; rng is the autoplayer's own.
  OverlayPlayer(eng::Engine& engine, std::mt19937& rng, double mistakes, GesturePace pace)
      : engine_(engine), rng_(rng), mistakes_(mistakes), pace_(pace) {}

  // This frame's move while something covers the game: true when the frame
  // is the overlay's (the caller moves nothing else).
  bool act(const std::function<void(const eng::PointerEvent&)>& push);

  // Frames a full-screen ad has been up, 0 when none is.
  int adFrames() const { return adUp_ ? adFrames_ : 0; }
  // The ad that went away since the last call, if any.
  std::optional<Watched> takeWatched() { return std::exchange(watched_, std::nullopt); }
  // The review prompt's answer given since the last call, if any: the one
  // whose press closed the dialog.
  std::optional<std::string> takeAnswer() { return std::exchange(answer_, std::nullopt); }

 private:
  bool actOnAd(const std::function<void(const eng::PointerEvent&)>& push);
  bool actOnPrompt(const std::function<void(const eng::PointerEvent&)>& push);
  bool feed(const std::function<void(const eng::PointerEvent&)>& push);
  // Lifts a finger left down by a move the overlay broke off; false when it
  // was up.
  bool liftFinger(const std::function<void(const eng::PointerEvent&)>& push);
  void tapAt(eng::Vec2 screenPoint);

  eng::Engine& engine_;
  std::mt19937& rng_;
  double mistakes_;
  GesturePace pace_;
  std::optional<Gesture> gesture_;
  // The ad on screen: whether this one is closed early, decided when it opens.
  bool adUp_ = false;
  bool closeEarly_ = false;
  int adFrames_ = 0;
  bool rewardedSeen_ = false;  // it reached its closing page
  bool promptUp_ = false;
  int promptFrames_ = 0;
  // The answer pressed on the dialog now up; it is told once the dialog has
  // closed.
  std::optional<std::string> pressed_;
  std::optional<Watched> watched_;
  std::optional<std::string> answer_;
};

}  // namespace glyph::autoplay
