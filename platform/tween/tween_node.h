// The timeline pieces behind the tween handles: a node plays over its delay
// and duration when its clock is moved (by the manager for a free tween, by
// its sequence for one inside a sequence). Internal to the tween library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/tween/ease.h"
#include "platform/tween/property.h"
#include "platform/tween/tween_target.h"

namespace eng::detail {

// Frame steps summed in float fall short of a round total by rounding; a
// clock within this much of a mark counts as having reached it.
inline constexpr double kTimeTolerance = 1e-5;

class Node {
  enum class State { Running, Completed, Killed };

  // Fields read on every step come first, to share a cache line.
  State state_ = State::Running;
  bool begun_ = false;
  int busy_ = 0;  // seek() calls on the stack, for kills from inside callbacks

 public:
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  bool realTime = false;
  bool nested = false;          // inside a sequence, which moves its clock
  std::uint64_t bornFrame = 0;  // the clock's frame when made: it plays from the next
  double elapsed = 0;           // a free node's clock, kept by the manager
  double delay = 0;
  double duration = 0;
  TweenTarget target;
  // Kept apart from the node: it is read once, at the end, and a step then
  // reads fewer bytes of every tween.
  std::unique_ptr<std::function<void()>> onComplete;

  double total() const { return delay + duration; }
  bool running() const { return state_ == State::Running; }
  // Running and its target not destroyed.
  bool active() const { return running() && target.alive(); }
  bool begun() const { return begun_; }

  // Moves the node's clock to t seconds after its start (its delay
  // included): reads its start values when the delay is over, applies the
  // values of that moment, and at the end completes, firing the completion
  // callback when `callbacks` is set. A dead target kills it instead.
  void seek(double t, bool callbacks);
  // Jumps to the end.
  void complete(bool callbacks) { seek(total(), callbacks); }
  // Ends it where it is; nothing more is applied or fired.
  void kill();

 protected:
  Node() = default;
  // Reads the start values, once, when the delay is over.
  virtual void begin() {}
  // Applies the moment `local` (0..duration) of the node's own timeline.
  virtual void render(double local, bool callbacks) = 0;
  // Drops what the node holds (closures, children) once it has ended and is
  // no longer on the call stack.
  virtual void release() { onComplete = nullptr; }
};

// One tween: progress through an ease curve, then applied to the target.
class EasedNode : public Node {
 public:
  EaseFunction curve = easeFunction(kDefaultEase);

 protected:
  // The eased share of the way at the moment `local`.
  float eased(double local) const { return ease(curve, duration > 0 ? static_cast<float>(local / duration) : 1.0f); }
};

// The share t of the way from a to b, exactly a at 0 and exactly b at 1.
inline float mix(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vec2 mix(Vec2 a, Vec2 b, float t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t)}; }
inline Vec3 mix(Vec3 a, Vec3 b, float t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.z, b.z, t)}; }
inline Color mix(Color a, Color b, float t) {
  return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

// A value behind a property, from its value at the start (or a given one)
// to an end value.
template <class V>
class PropertyNode final : public EasedNode {
 public:
  PropertyNode(Property<V> property, V end)
      : set_(std::move(property.set)),
        to_(end),
        get_(property.get ? std::make_unique<std::function<V()>>(std::move(property.get)) : nullptr) {}
  PropertyNode(std::function<void(V)> set, V start, V end) : set_(std::move(set)), from_(start), to_(end) {}

 protected:
  void begin() override {
    if (get_) from_ = (*get_)();
  }
  void render(double local, bool) override {
    if (set_) set_(mix(from_, to_, eased(local)));
  }
  void release() override {
    Node::release();
    set_ = nullptr;
    get_ = nullptr;
  }

 private:
  // In the order a step reads them.
  std::function<void(V)> set_;
  V from_{};
  V to_;
  std::unique_ptr<std::function<V()>> get_;  // read once, at the start: kept apart
};

// A position or scale of a scene object; the object is kept alive for the
// node by its target.
class TransformNode final : public EasedNode {
 public:
  enum class Channel { WorldPosition, LocalPosition, LocalScale };
  TransformNode(SceneObject& object, Channel channel, Vec3 end) : object_(&object), channel_(channel), to_(end) {}

 protected:
  void begin() override;
  void render(double local, bool callbacks) override;

 private:
  SceneObject* object_;
  Channel channel_;
  Vec3 from_;
  Vec3 to_;
};

// The local rotation, turning the shorter way round to the end angle.
class RotationNode final : public EasedNode {
 public:
  RotationNode(SceneObject& object, float endDegrees) : object_(&object), to_(endDegrees) {}

 protected:
  void begin() override;
  void render(double local, bool callbacks) override;

 private:
  SceneObject* object_;
  float from_ = 0;
  float turn_ = 0;
  float to_;
};

// A kick of the local scale that swings about the start scale and settles
// back on it exactly.
class PunchNode final : public EasedNode {
 public:
  PunchNode(SceneObject& object, Vec3 amplitude, int vibrato, float elasticity);

 protected:
  void begin() override;
  void render(double local, bool callbacks) override;

 private:
  SceneObject* object_;
  Vec3 amplitude_;
  float omega_;  // angular frequency over the progress: 2 pi per oscillation
  float elasticity_;
  Vec3 start_;
};

// The shortest signed turn from one angle to another, in (-180, 180].
float shortestTurn(float fromDegrees, float toDegrees);

}  // namespace eng::detail
