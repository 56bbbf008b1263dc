/*
 * Builds nodes for the tweens and sequences, lists them, and moves their clocks forward. Each
 * factory stamps its node with a target, a duration and the current frame, then returns a handle
 * that shares the node. step() adds the frame's time to every free node that is old enough and
 * seeks it there, which may run user callbacks. Those callbacks may add tweens or end others, so
 * nodes leave the list only in prune(), which does nothing while a step is walking it.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/base/log.h"
#include "platform/scene/scene_object.h"

namespace eng {

Tweens::Tweens(const Clock& clock, Log* log) : clock_(clock), log_(log) {}

Tweens::~Tweens() {
  // Handles may keep nodes beyond this point; killing them makes those handles read as inactive
  // and drops the closures.
  for (auto& node : nodes_) node->kill();
}

void Tweens::prepare(detail::Node& node, TweenTarget target, float duration) {
  node.target = std::move(target);
  node.duration = duration > 0 ? static_cast<double>(duration) : 0.0;  // not-a-number too
  node.bornFrame = clock_.frameCount();
}

Tween Tweens::adopt(std::shared_ptr<detail::EasedNode> node, TweenTarget target, float duration) {
  prepare(*node, std::move(target), duration);
  // The list is an owner too, so a tween plays on when the caller discards the handle.
  nodes_.push_back(node);
  return Tween(std::move(node));
}

Tween Tweens::move(SceneObject& target, Vec3 to, float duration) {
  using Channel = detail::TransformNode::Channel;
  return adopt(make<detail::TransformNode>(target, Channel::WorldPosition, to), target, duration);
}

Tween Tweens::moveLocal(SceneObject& target, Vec3 to, float duration) {
  using Channel = detail::TransformNode::Channel;
  return adopt(make<detail::TransformNode>(target, Channel::LocalPosition, to), target, duration);
}

Tween Tweens::scale(SceneObject& target, Vec3 to, float duration) {
  using Channel = detail::TransformNode::Channel;
  return adopt(make<detail::TransformNode>(target, Channel::LocalScale, to), target, duration);
}

Tween Tweens::punchScale(SceneObject& target, Vec3 amplitude, float duration, int vibrato, float elasticity) {
  return adopt(make<detail::PunchNode>(target, amplitude, vibrato, elasticity), target, duration);
}

Tween Tweens::rotate(SceneObject& target, float toDegrees, float duration) {
  return adopt(make<detail::RotationNode>(target, toDegrees), target, duration);
}

Tween Tweens::fade(TweenTarget target, Property<Color> property, float alpha, float duration) {
  // Copied before property is moved into the setter, as both closures need it. The setter reads
  // the colour again on each step instead of keeping the starting one.
  auto get = property.get;
  Property<float> a{[get] { return get ? get().a : 1.0f; },
                    [property = std::move(property)](float v) {
                      if (!property.get || !property.set) return;
                      property.set(property.get().withAlpha(v));
                    }};
  return to<float>(std::move(target), std::move(a), alpha, duration);
}

Tween Tweens::value(TweenTarget target, float from, float to, float duration, std::function<void(float)> set) {
  // No getter is passed, so the start is fixed here rather than read when the delay is over.
  return adopt(make<detail::PropertyNode<float>>(std::move(set), from, to), std::move(target), duration);
}

Sequence Tweens::sequence(TweenTarget target) {
  auto node = make<detail::SequenceNode>(target, log_);
  // The duration starts at 0 and grows with each item; a sequence left empty and undelayed
  // completes on its first step.
  prepare(*node, std::move(target), 0);
  nodes_.push_back(node);
  return Sequence(std::move(node));
}

std::vector<std::shared_ptr<detail::Node>> Tweens::matching(const SceneObject* target) const {
  std::vector<std::shared_ptr<detail::Node>> found;
  for (const auto& node : nodes_)
    if (node->running() && !node->nested && (!target || node->target.is(*target))) found.push_back(node);
  return found;
}

void Tweens::kill(const SceneObject& target, bool complete) {
  // The list is taken first: callbacks may make new tweens on the target
  // (a loop restarting itself), and those are not part of this call.
  for (auto& node : matching(&target)) {
    if (complete)
      node->complete(true);
    else
      node->kill();
  }
  prune();
}

void Tweens::complete(const SceneObject& target, bool withCallbacks) {
  for (auto& node : matching(&target)) node->complete(withCallbacks);
  prune();
}

void Tweens::killAll(bool complete) {
  for (auto& node : matching(nullptr)) {
    if (complete)
      node->complete(true);
    else
      node->kill();
  }
  prune();
}

void Tweens::killAllBut(const std::function<bool(const SceneObject&)>& spare) {
  for (auto& node : matching(nullptr)) {
    const SceneObject* target = node->target.object();
    // Unbound tweens, and those whose object is gone, are killed without asking spare.
    if (!target || !spare(*target)) node->kill();
  }
  prune();
}

std::size_t Tweens::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(nodes_.begin(), nodes_.end(), [](const auto& n) { return n->active() && !n->nested; }));
}

bool Tweens::running(const SceneObject& target) const {
  return std::any_of(nodes_.begin(), nodes_.end(),
                     [&](const auto& n) { return n->running() && !n->nested && n->target.is(target); });
}

void Tweens::prune() {
  // While stepping, the list is being walked; the step prunes at its end.
  if (stepping_) return;
  // A nested node is owned and moved by its sequence, so it needs no place here.
  std::erase_if(nodes_, [](const auto& n) { return !n->running() || n->nested; });
}

void Tweens::step() {
  if (stepping_) {
    if (log_) log_->error("tweens stepped from inside a tween callback; ignored");
    return;
  }
  stepping_ = true;
  const std::uint64_t frame = clock_.frameCount();
  const double gameDt = static_cast<double>(clock_.deltaTime());
  const double realDt = static_cast<double>(clock_.realDeltaTime());
  // Tweens made during the walk are appended behind it and wait for their
  // frame anyway; nothing is removed until the walk is over.
  const std::size_t count = nodes_.size();
  bool ended = false;  // anything to prune, from this step or since the last
  for (std::size_t i = 0; i < count; ++i) {
    // Refers to the node and not to its slot, so it holds when a callback adds a tween and the
    // vector reallocates.
    detail::Node& node = *nodes_[i];
    if (!node.running() || node.nested) {
      ended = true;
      continue;
    }
    // A node made in frame 10 first moves in frame 11.
    if (node.bornFrame >= frame) continue;
    node.elapsed += node.realTime ? realDt : gameDt;
    // Caught per node, so one failing callback neither stops the others nor leaves stepping_ set.
    try {
      node.seek(node.elapsed, true);
    } catch (const std::exception& e) {
      if (log_) log_->error(std::string("a tween callback failed; the tween was killed: ") + e.what());
      // Changes nothing if onComplete threw, since the node already counts as completed by then.
      node.kill();
    } catch (...) {
      if (log_) log_->error("a tween callback failed; the tween was killed");
      node.kill();
    }
    if (!node.running()) ended = true;
  }
  // Cleared before prune(), which would otherwise return at once.
  stepping_ = false;
  if (ended) prune();
}

}  // namespace eng
