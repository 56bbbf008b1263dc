// A burst of particles for success effects: a number of small dots or
// sprites thrown out from the object, falling under gravity and fading from a
// start to an end colour. Child bursts play along, so one effect can layer
// several. Particles live in world space; the renderer draws particles().
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/gfx/sprite.h"
#include "platform/scene/component.h"

namespace eng {

struct Particle {
  Vec3 position;   // world space
  Vec2 velocity;   // world units per second
  float size = 0;  // world units across
  Color color;
  float age = 0;  // seconds since emission
};

class ParticleBurst : public ComponentOf<ParticleBurst> {
 public:
  int count = 30;                    // particles per play
  float lifetime = 1.0f;             // seconds each particle lives
  float minSpeed = 2, maxSpeed = 5;  // world units per second, drawn uniformly
  Vec2 gravity{0, -6};               // world units per second squared
  float startSize = 0.2f;
  float endSize = 0.2f;  // size at the end of a particle's life
  Color startColor = Color::white();
  Color endColor = Color::white().withAlpha(0);
  Sprite sprite;          // empty: a round dot
  float shapeRadius = 0;  // particles start within this distance of the object
  float duration = 0;     // seconds over which the count is emitted; 0: at once
  int order = 0;          // drawing order among world sprites
  bool playOnStart = false;

  ParticleBurst() : rng_(kDefaultSeed) {}

  // Restarts the random sequence; equal seeds give equal bursts.
  void setSeed(std::uint32_t seed) { rng_.seed(seed); }

  // Starts a new burst from the object's current position, dropping the
  // particles of the last one. withChildren plays every burst below too.
  void play(bool withChildren = true);
  // Ends emission; particles in flight live out their lifetime.
  void stop(bool withChildren = true);
  void clear() {
    particles_.clear();
    emitting_ = false;
  }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }

  // Moves the burst on by dt seconds: ages, moves and recolours the live
  // particles, drops the expired ones and emits those now due. update() calls
  // it with the frame's delta time.
  void simulate(float dt);

  const std::vector<Particle>& particles() const { return particles_; }
  bool visible() const { return isActiveAndEnabled() && !particles_.empty(); }

 protected:
  void start() override;
  void update() override;

 private:
  static constexpr std::uint32_t kDefaultSeed = 0x5eed;

  void playSelf();
  void emit(int n);
  template <class F>
  void forEachBurstBelow(F&& f);

  std::mt19937 rng_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0;
  int emitted_ = 0;
};

}  // namespace eng
