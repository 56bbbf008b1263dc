// The pointer and keyboard service: raw events from the window and steps of
// pointer and key scripts are queued as they come and folded into one
// PointerState and one list of key presses per frame.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/input/camera.h"
#include "platform/input/key_press.h"
#include "platform/input/key_script.h"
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
  // From the window's keyboard handler: one press (repeats left out).
  void pushKey(KeyPress press);
  // Plays key presses from the next beginFrame on, replacing any key script
  // still playing; its frames and times count like a pointer script's.
  void play(KeyScript script);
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
  // The keys pressed since the previous frame, in order.
  const std::vector<KeyPress>& keys() const { return keys_; }
  bool pressed(KeyPress press) const;
  // Queued events not yet folded into a frame.
  std::size_t pending() const { return queue_.size(); }

 private:
  void deliverDueSteps();
  void fold();

  void deliverDueKeys();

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

  std::vector<KeyPress> keyQueue_;
  std::vector<KeyPress> keys_;
  KeyScript keyScript_;
  std::size_t nextKey_ = 0;
  bool keysStarted_ = false;
  long keyFrame_ = 0;
  double keyOrigin_ = 0;
};

}  // namespace eng
