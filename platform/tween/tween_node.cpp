#include "platform/tween/tween_node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/scene_object.h"

namespace eng::detail {

namespace {

// Keeps the busy count right when a callback throws through seek().
struct BusyScope {
  int& count;
  explicit BusyScope(int& c) : count(c) { ++count; }
  ~BusyScope() { --count; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

void Node::seek(double t, bool callbacks) {
  if (!running()) return;
  if (!target.alive()) {
    kill();
    return;
  }
  if (t < delay - kTimeTolerance) return;
  double local = t - delay;
  const bool finished = local >= duration - kTimeTolerance;
  local = finished ? duration : std::max(local, 0.0);
  {
    BusyScope busy(busy_);
    if (!begun_) {
      begun_ = true;
      begin();
    }
    render(local, callbacks);
  }
  if (!running()) {
    // Killed or completed from inside a callback of this very step.
    if (busy_ == 0) release();
    return;
  }
  if (!finished) return;
  state_ = State::Completed;
  auto callback = std::move(onComplete);
  if (busy_ == 0) release();
  if (callbacks && callback && *callback && target.alive()) (*callback)();
}

void Node::kill() {
  if (!running()) return;
  state_ = State::Killed;
  if (busy_ == 0) release();
}

void TransformNode::begin() {
  switch (channel_) {
    case Channel::WorldPosition:
      from_ = object_->worldPosition();
      break;
    case Channel::LocalPosition:
      from_ = object_->localPosition();
      break;
    case Channel::LocalScale:
      from_ = object_->localScale();
      break;
  }
}

void TransformNode::render(double local, bool) {
  const Vec3 v = mix(from_, to_, eased(local));
  switch (channel_) {
    case Channel::WorldPosition:
      object_->setWorldPosition(v);
      break;
    case Channel::LocalPosition:
      object_->setLocalPosition(v);
      break;
    case Channel::LocalScale:
      object_->setLocalScale(v);
      break;
  }
}

float shortestTurn(float fromDegrees, float toDegrees) {
  float turn = std::fmod(toDegrees - fromDegrees, 360.0f);
  if (turn > 180) turn -= 360;
  if (turn <= -180) turn += 360;
  return turn;
}

void RotationNode::begin() {
  from_ = object_->localRotation();
  turn_ = shortestTurn(from_, to_);
}

void RotationNode::render(double local, bool) {
  // The end angle itself, not the start plus the turn (350 + 20 = 370).
  const float e = eased(local);
  object_->setLocalRotation(e == 1 ? to_ : from_ + turn_ * e);
}

PunchNode::PunchNode(SceneObject& object, Vec3 amplitude, int vibrato, float elasticity)
    : object_(&object),
      amplitude_(amplitude),
      omega_(2 * std::numbers::pi_v<float> * static_cast<float>(std::max(vibrato, 1))),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

void PunchNode::begin() { start_ = object_->localScale(); }

void PunchNode::render(double local, bool) {
  const float e = eased(local);
  if (e >= 1) {
    object_->setLocalScale(start_);
    return;
  }
  // A sine that fades out linearly; the swings against the kick are scaled
  // by the elasticity (0: it only ever grows back towards the start).
  float wave = std::sin(omega_ * e);
  if (wave < 0) wave *= elasticity_;
  object_->setLocalScale(start_ + amplitude_ * (wave * (1 - e)));
}

}  // namespace eng::detail
