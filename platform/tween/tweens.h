// The tween manager, a service of the world: makes tweens bound to their
// targets and plays them once per frame on the game clock (or, for
// real-time ones, on real time). Everything it needs comes from its owner;
// there is no global tween list.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/time/clock.h"
#include "platform/tween/node_pool.h"
#include "platform/tween/property.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_target.h"

namespace eng {

class Log;
class SceneObject;

// A tween made during a frame plays from the next frame, so its duration
// counts from the moment it was made; it reads its start value when it
// starts (after its delay). A duration of 0 or less completes on the first
// step. Durations are seconds of game time unless the tween is made real-time.
class Tweens {
 public:
  // Warnings (a refused sequence change, a failing callback) go to the log.
  explicit Tweens(const Clock& clock, Log* log = nullptr);
  // Kills every tween; handles still held read as inactive.
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // --- scene objects ---
  Tween move(SceneObject& target, Vec3 to, float duration);       // world position
  Tween moveLocal(SceneObject& target, Vec3 to, float duration);  // local position
  Tween scale(SceneObject& target, Vec3 to, float duration);      // local scale
  // Kicks the local scale by amplitude and swings back `vibrato` times, each
  // swing past the start scaled by elasticity (0..1); ends on the start.
  Tween punchScale(SceneObject& target, Vec3 amplitude, float duration, int vibrato = 10, float elasticity = 1);
  // Local rotation to an angle in degrees, turning the shorter way round.
  Tween rotate(SceneObject& target, float toDegrees, float duration);

  // --- values behind a getter and setter (colours, anchored positions, fills) ---
  // For V = float, Vec2, Vec3 or Color: from the property's value at the start to `to`.
  template <class V>
  Tween to(TweenTarget target, Property<V> property, std::type_identity_t<V> to, float duration) {
    return adopt(make<detail::PropertyNode<V>>(std::move(property), to), std::move(target), duration);
  }
  Tween color(TweenTarget target, Property<Color> property, Color to, float duration) {
    return this->to<Color>(std::move(target), std::move(property), to, duration);
  }
  // Only the alpha; the colour channels keep whatever they are meanwhile.
  Tween fade(TweenTarget target, Property<Color> property, float alpha, float duration);
  // Any float, from a given start, handed to a setter.
  Tween value(TweenTarget target, float from, float to, float duration, std::function<void(float)> set);

  // An empty timeline to fill with Sequence::append and the like; bound to
  // the given target, or else to that of its first tween.
  Sequence sequence(TweenTarget target = {});

  // --- control ---
  // Every free tween and sequence bound to the object (not the tweens inside
  // a sequence, which go with their sequence). kill leaves the values where
  // they are and fires nothing, unless complete is set.
  void kill(const SceneObject& target, bool complete = false);
  void complete(const SceneObject& target, bool withCallbacks = true);
  void killAll(bool complete = false);
  // killAll without completing, sparing every tween and sequence bound to an
  // object that spare accepts (an unbound one is never spared).
  void killAllBut(const std::function<bool(const SceneObject&)>& spare);
  // Free tweens and sequences still playing.
  std::size_t activeCount() const;
  // Whether a free tween or sequence bound to the object is still playing:
  // the object is on its way somewhere.
  bool running(const SceneObject& target) const;

  // Once per frame after the routines: moves every tween by the frame's
  // time. What is killed or completed meanwhile is not stepped again, and
  // tweens made meanwhile play from the next frame.
  void step();
  // The same, for a frame loop that hands its clock: it must be the clock
  // the tweens were made with.
  void step(const Clock& clock) {
    assert(&clock == &clock_ && "tweens stepped with another clock");
    (void)clock;
    step();
  }

 private:
  // A tween in the manager's pool.
  template <class Node, class... Args>
  std::shared_ptr<Node> make(Args&&... args) {
    return std::allocate_shared<Node>(detail::PoolAllocator<Node>(pool_.get()), std::forward<Args>(args)...);
  }
  Tween adopt(std::shared_ptr<detail::EasedNode> node, TweenTarget target, float duration);
  void prepare(detail::Node& node, TweenTarget target, float duration);
  std::vector<std::shared_ptr<detail::Node>> matching(const SceneObject* target) const;
  void prune();

  const Clock& clock_;
  Log* log_;
  detail::NodePool::Owner pool_;
  std::vector<std::shared_ptr<detail::Node>> nodes_;  // free tweens and sequences, in the order made
  bool stepping_ = false;
};

}  // namespace eng
