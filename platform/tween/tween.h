// Handles to tweens and sequences: cheap values, safe to keep after the
// tween ended (it then reads as inactive and ignores every call). Settings
// read as a sentence on the handle a Tweens call returns:
//   tweens.move(tile, home, 0.3f).ease(Ease::OutQuart).delay(0.2f).onComplete(f);
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/tween/ease.h"
#include "platform/tween/sequence_node.h"
#include "platform/tween/tween_node.h"

namespace eng {

class Sequence;
class Tweens;

// What every tween and sequence can be asked. A tween added to a sequence is
// played and controlled by the sequence: these calls do nothing on it.
class TweenHandle {
 public:
  // Not ended, not killed, and its target not destroyed.
  bool isActive() const { return node_ && node_->active(); }
  // Stops it where it is and fires nothing; with complete, completes it
  // (firing its callbacks) instead.
  void kill(bool complete = false) {
    if (!controllable()) return;
    if (complete)
      node_->complete(true);
    else
      node_->kill();
  }
  // Jumps to the end values at once. With callbacks, fires the completion
  // callback, and for a sequence first every callback it had not reached
  // yet, in timeline order; without, fires nothing.
  void complete(bool withCallbacks = true) {
    if (controllable()) node_->complete(withCallbacks);
  }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::Node> node) : node_(std::move(node)) {}
  bool controllable() const { return node_ && !node_->nested; }
  // Settings only take on a tween that has not started and is not inside a
  // sequence: later they would tear the timeline.
  bool settable() const { return node_ && node_->running() && !node_->begun() && !node_->nested; }

  std::shared_ptr<detail::Node> node_;

 private:
  friend class Sequence;
};

template <class Self>
class TweenSettings : public TweenHandle {
 public:
  // Waits this long (on the tween's own clock) before it starts; the start
  // values are read when the wait is over.
  Self& delay(float seconds) {
    if (settable()) node_->delay = seconds > 0 ? static_cast<double>(seconds) : 0.0;
    return self();
  }
  // Runs when it completes by itself or is completed with callbacks; never
  // when killed or when its target is gone.
  Self& onComplete(std::function<void()> callback) {
    if (node_ && node_->running())
      node_->onComplete = callback ? std::make_unique<std::function<void()>>(std::move(callback)) : nullptr;
    return self();
  }
  // Plays on real time, so it runs on under time scale 0 (a pause menu).
  Self& realTime(bool on = true) {
    if (settable()) node_->realTime = on;
    return self();
  }

 protected:
  using TweenHandle::TweenHandle;
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;  // no tween

  Tween& ease(Ease curve) {
    if (node_ && node_->running()) eased().curve = easeFunction(curve);
    return *this;
  }

 private:
  friend class Tweens;
  explicit Tween(std::shared_ptr<detail::EasedNode> node) : TweenSettings(std::move(node)) {}
  detail::EasedNode& eased() const { return static_cast<detail::EasedNode&>(*node_); }
};

// Tweens, pauses and callbacks on one timeline. Append places at the current
// end of the timeline; insert at a given time, overlapping what is there. A
// sequence takes shape while it is built in one frame and plays from the
// next; once playing it cannot change.
class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;  // no sequence

  // The tween (or sequence) must be fresh: just made, not in a sequence.
  Sequence& append(const TweenHandle& tween) {
    if (node_) sequence().add(node_->duration, tween.node_);
    return *this;
  }
  Sequence& insert(float atTime, const TweenHandle& tween) {
    if (node_) sequence().add(static_cast<double>(atTime), tween.node_);
    return *this;
  }
  Sequence& appendInterval(float seconds) {
    if (node_) sequence().addInterval(static_cast<double>(seconds));
    return *this;
  }
  Sequence& appendCallback(std::function<void()> callback) {
    if (node_) sequence().addCallback(node_->duration, std::move(callback));
    return *this;
  }
  Sequence& insertCallback(float atTime, std::function<void()> callback) {
    if (node_) sequence().addCallback(static_cast<double>(atTime), std::move(callback));
    return *this;
  }

  // The length of the timeline so far, without the delay.
  float duration() const { return node_ ? static_cast<float>(node_->duration) : 0.0f; }

 private:
  friend class Tweens;
  explicit Sequence(std::shared_ptr<detail::SequenceNode> node) : TweenSettings(std::move(node)) {}
  detail::SequenceNode& sequence() const { return static_cast<detail::SequenceNode&>(*node_); }
};

}  // namespace eng
