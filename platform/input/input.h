// The pointer service: raw events from the window and steps of a pointer
// script are queued as they come and folded into one PointerState per frame.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/input/camera.h"
#include "platform/input/pointer_event.h"
#include "platform/input/pointer_script.h"
#include "platform/input/pointer_state.h"
#include "platform/scene/weak.h"

namespace eng {

class Log;

class Input {
 public:
  // The log, when given, hears about script steps that cannot be delivered.
  explicit Input(Log* log = nullptr) : log_(log) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // From the window's mouse and touch handlers, already in screen space. A
  // press while the pointer is down, or a release while it is up, only moves
  // it.
  void pushEvent(PointerEvent event);

  // Plays a script from the next beginFrame on, replacing any script still
  // playing. World-space steps are turned into pixels through camera when
  // they are delivered; one that finds no camera is skipped with a log line.
  void play(PointerScript script, Weak<Camera> camera = {});
  void stopScript();
  // True from play until every step has been delivered.
  bool scriptPlaying() const { return playing_; }

  // Called by the frame loop once per frame, before anything reads the
  // pointer. nowSeconds is the loop's real time since start-up, the clock of
  // timed script steps. The pointer makes at most one transition (press or
  // release) per frame: a press and release queued together show as pressed
  // on this frame and released on the next, so no tap is lost.
  void beginFrame(double nowSeconds);
  // For runs without a clock (tests, headless play): time advances 1/60 s
  // per call. Use one overload or the other, not both.
  void beginFrame();

  const PointerState& pointer() const { return state_; }
  // Queued events not yet folded into a frame.
  std::size_t pending() const { return queue_.size(); }

 private:
  void deliverDueSteps();
  void fold();

  Log* log_;
  PointerState state_;
  std::deque<PointerEvent> queue_;

  PointerScript script_;
  Weak<Camera> camera_;
  std::size_t nextStep_ = 0;
  bool playing_ = false;
  bool started_ = false;  // the script's first frame has been seen
  long scriptFrame_ = 0;
  double scriptOrigin_ = 0;
  double now_ = 0;
  bool clocked_ = false;  // beginFrame has run at least once
};

}  // namespace eng
