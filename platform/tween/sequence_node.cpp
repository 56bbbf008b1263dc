/*
 * Keeps a list of children and callbacks sorted by start time and plays it from a single clock.
 * Adding is only possible before the sequence begins, and each addition may lengthen the duration.
 * Each render walks the list from the front, seeks the children that are due, fires the due
 * callbacks once and stops at the first later item.
 */
#include "platform/tween/sequence_node.h"

#include <algorithm>
#include <string>

#include "platform/base/log.h"

namespace eng::detail {

SequenceNode::SequenceNode(TweenTarget fixedTarget, Log* log) : targetChosen_(fixedTarget.bound()), log_(log) {
  target = fixedTarget;
}

bool SequenceNode::open(const char* change) const {
  if (running() && !begun() && !nested) return true;
  if (log_)
    log_->warning(std::string("tween sequence: cannot ") + change + " once it plays, ends or sits in another sequence");
  return false;
}

void SequenceNode::add(double at, const std::shared_ptr<Node>& child) {
  if (!child || child.get() == this || !open("add a tween")) return;
  // The elapsed test catches a tween whose delay is already running although it has not begun.
  if (!child->running() || child->begun() || child->nested || child->elapsed > 0) {
    if (log_) log_->warning("tween sequence: only a fresh tween can be added (not started, ended or in a sequence)");
    return;
  }
  if (!targetChosen_) {
    target = child->target;
    targetChosen_ = true;
  }
  child->nested = true;
  place({std::max(at, 0.0), child, nullptr});
  // A child at 1.0 with delay 0.2 and duration 0.5 stretches a shorter timeline to 1.7.
  duration = std::max(duration, std::max(at, 0.0) + child->total());
}

void SequenceNode::addCallback(double at, std::function<void()> callback) {
  if (!open("add a callback")) return;
  place({std::max(at, 0.0), nullptr, std::move(callback)});
  duration = std::max(duration, std::max(at, 0.0));
}

void SequenceNode::addInterval(double seconds) {
  if (!open("add an interval")) return;
  duration += std::max(seconds, 0.0);
}

void SequenceNode::place(Item item) {
  // upper_bound places the item behind those with an equal time, so ties play in the order added.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.at, [](double t, const Item& i) { return t < i.at; });
  items_.insert(at, std::move(item));
}

void SequenceNode::render(double local, bool callbacks) {
  // No item can be added while the sequence plays, and release() waits until
  // it is off the stack, so indices hold through callbacks.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].at > local + kTimeTolerance) break;
    if (items_[i].done) continue;
    if (std::shared_ptr<Node> child = items_[i].child) {
      child->seek(local - items_[i].at, callbacks);
      if (!child->running()) items_[i].done = true;
    } else {
      // Marked before the call, so a callback that completes its own sequence cannot fire twice.
      items_[i].done = true;
      auto callback = std::move(items_[i].callback);
      if (callbacks && callback && target.alive()) callback();
    }
    if (!running()) return;  // killed or completed by a callback
  }
}

void SequenceNode::release() {
  Node::release();
  for (Item& item : items_)
    if (item.child) item.child->kill();
  items_.clear();
}

}  // namespace eng::detail
