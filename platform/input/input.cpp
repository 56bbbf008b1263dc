/*
 * Turns pointer events and key presses, from the window or from scripts, into one pointer state
 * and one key list per frame. Each beginFrame sets the clock, puts script steps that have come due
 * into the same queues live input uses, and then takes from them. Pointer events can stay queued
 * across frames, while a key list lasts for one.
 */
#include "platform/input/input.h"

#include <string>

#include "platform/base/log.h"

namespace eng {

namespace {

// Guards against a step due at 0.5 s being missed by a clock that reads
// 0.49999999 after adding up 1/60 steps.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// Merging looks at the tail only, so a move before a press stays separate from one after it.
void Input::pushEvent(PointerEvent event) {
  // Only the last of a run of moves can be seen, so a burst of them costs
  // one entry.
  if (event.kind == PointerEvent::Kind::Move && !queue_.empty() && queue_.back().kind == PointerEvent::Kind::Move) {
    queue_.back() = event;
    return;
  }
  queue_.push_back(event);
}

// The start time is taken by the next beginFrame, which counts as frame 0 and second 0 of the
// script.
void Input::play(PointerScript script, Weak<Camera> camera) {
  script_ = std::move(script);
  camera_ = std::move(camera);
  nextStep_ = 0;
  playing_ = !script_.empty();
  started_ = false;
}

// Events already delivered stay queued and the held state is untouched, so stopping between press
// and release leaves the pointer down until an Up arrives.
void Input::stopScript() {
  playing_ = false;
  script_ = {};
  camera_.reset();
}

void Input::pushKey(KeyPress press) { keyQueue_.push_back(press); }

void Input::play(KeyScript script) {
  keyScript_ = std::move(script);
  nextKey_ = 0;
  keysStarted_ = false;
}

bool Input::pressed(KeyPress press) const {
  for (const KeyPress& k : keys_)
    if (k == press) return true;
  return false;
}

void Input::beginFrame(double nowSeconds) {
  now_ = nowSeconds;
  clocked_ = true;
  // Runs before fold so that a step coming due can show in this same frame.
  deliverDueSteps();
  fold();
  deliverDueKeys();
  // Hands over the queued presses; the clear then drops last frame's, which the swap left in the
  // queue.
  keys_.swap(keyQueue_);
  keyQueue_.clear();
}

void Input::deliverDueKeys() {
  const auto& steps = keyScript_.steps();
  if (nextKey_ >= steps.size()) return;
  if (!keysStarted_) {
    keysStarted_ = true;
    keyFrame_ = 0;
    keyOrigin_ = now_;
  } else {
    ++keyFrame_;
  }
  const double elapsed = now_ - keyOrigin_;
  while (nextKey_ < steps.size()) {
    const KeyScript::Step& step = steps[nextKey_];
    const bool due = step.when.unit == KeyScript::Trigger::Unit::Frame
                         ? static_cast<double>(keyFrame_) >= step.when.value
                         : elapsed + kTimeSlack >= step.when.value;
    // Steps go out in list order: one that is not due holds back those after it, even if their own
    // trigger is met.
    if (!due) break;
    ++nextKey_;
    keyQueue_.push_back(step.press);
  }
}

void Input::beginFrame() { beginFrame(clocked_ ? now_ + 1.0 / 60.0 : 0.0); }

void Input::deliverDueSteps() {
  if (!playing_) return;
  if (!started_) {
    started_ = true;
    scriptFrame_ = 0;
    scriptOrigin_ = now_;
  } else {
    ++scriptFrame_;
  }
  const auto& steps = script_.steps();
  const double elapsed = now_ - scriptOrigin_;
  while (nextStep_ < steps.size()) {
    const PointerScript::Step& step = steps[nextStep_];
    const bool due = step.when.unit == PointerScript::Trigger::Unit::Frame
                         ? static_cast<double>(scriptFrame_) >= step.when.value
                         : elapsed + kTimeSlack >= step.when.value;
    if (!due) break;
    ++nextStep_;
    if (step.space == PointerScript::Space::Screen) {
      pushEvent({step.kind, step.position});
    } else if (const Camera* cam = camera_.get()) {
      pushEvent({step.kind, cam->worldToScreen(Vec3(step.position, 0)).xy()});
    } else if (log_) {
      // nextStep_ has already moved on, so the number logged counts from 1.
      log_->warning("pointer script: step " + std::to_string(nextStep_) +
                    " is in world units but no camera is live; skipped");
    }
  }
  // Delivered means queued: playing_ can turn false while events still wait in queue_ for later
  // frames.
  if (nextStep_ >= steps.size()) playing_ = false;
}

// Starting with the pointer up, a queue of Down, Up, Down takes three frames: each call applies
// one transition and stops before the next, while moves in between are applied on the way.
void Input::fold() {
  state_.pressed = false;
  state_.released = false;
  bool transitioned = false;
  while (!queue_.empty()) {
    const PointerEvent e = queue_.front();
    const bool press = e.kind == PointerEvent::Kind::Down && !state_.held;
    const bool release = e.kind == PointerEvent::Kind::Up && state_.held;
    // A second transition waits for the next frame, with everything after it.
    if ((press || release) && transitioned) break;
    queue_.pop_front();
    state_.position = e.position;
    if (press) {
      state_.held = true;
      state_.pressed = true;
      transitioned = true;
    } else if (release) {
      state_.held = false;
      state_.released = true;
      transitioned = true;
    }
  }
}

}  // namespace eng
