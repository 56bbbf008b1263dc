/*
 * Throws out particles and moves them step by step. Playing resets a burst and, with no duration,
 * emits the whole count at once; otherwise simulate, driven by update with the frame's delta,
 * releases it in portions. The elapsed time and the number already emitted carry over between
 * steps to decide how many are due.
 */
#include "platform/gfx/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/frame_delta_hook.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace eng {

// The callers handle this burst themselves, so it is left out here.
template <class F>
void ParticleBurst::forEachBurstBelow(F&& f) {
  std::vector<ParticleBurst*> bursts;
  object().getAllInChildren(bursts);
  for (ParticleBurst* b : bursts)
    if (b != this) f(*b);
}

void ParticleBurst::play(bool withChildren) {
  playSelf();
  if (withChildren) forEachBurstBelow([](ParticleBurst& b) { b.playSelf(); });
}

void ParticleBurst::stop(bool withChildren) {
  emitting_ = false;
  if (withChildren) forEachBurstBelow([](ParticleBurst& b) { b.emitting_ = false; });
}

void ParticleBurst::playSelf() {
  particles_.clear();
  elapsed_ = 0;
  emitted_ = 0;
  emitting_ = count > 0;
  if (emitting_ && duration <= 0) {
    emit(count);
    emitting_ = false;
  }
}

void ParticleBurst::simulate(float dt) {
  // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const float life = std::max(lifetime, 0.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the new velocity moves the particle: from rest with
    // gravity -6 and dt 0.5 it reaches -3 and moves -1.5.
    p.velocity += gravity * dt;
    p.position += Vec3(p.velocity * dt);
    const float t = life > 0 ? std::min(p.age / life, 1.0f) : 1.0f;
    p.color = lerp(startColor, endColor, t);
    p.size = lerp(startSize, endSize, t);
  }
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });

  // Emission comes after ageing, so new particles leave this step at age 0 and unmoved.
  if (!emitting_) return;
  elapsed_ += dt;
  const float done = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
  // The total due so far, not this step's share, so fractions carry over: count 30 at a quarter of
  // the duration gives 7, and with 3 already out 4 more are emitted.
  const int due = static_cast<int>(std::floor(static_cast<float>(count) * done));
  emit(due - emitted_);
  if (emitted_ >= count) emitting_ = false;
}

void ParticleBurst::emit(int n) {
  if (n <= 0) return;
  const Vec3 origin = object().worldPosition();
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float lo = std::min(minSpeed, maxSpeed), hi = std::max(minSpeed, maxSpeed);
  particles_.reserve(particles_.size() + static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // One angle gives both the start offset and the direction, so the burst
    // opens outwards from its shape.
    const float angle = 2 * std::numbers::pi_v<float> * unit(rng_);
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    const float radius = shapeRadius * std::sqrt(unit(rng_));  // uniform over the disc
    const float speed = lo + (hi - lo) * unit(rng_);
    Particle p;
    p.position = origin + Vec3(dir * radius);
    p.velocity = dir * speed;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
  emitted_ += n;
}

void ParticleBurst::start() {
  if (playOnStart) play();
}

void ParticleBurst::update() { simulate(frameDeltaSeconds(services())); }

}  // namespace eng
