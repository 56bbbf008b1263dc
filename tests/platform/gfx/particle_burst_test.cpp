/*
 * Steps particle bursts by hand and checks how many particles live, how they change with age and
 * where they go. play() starts a burst, simulate() moves it on by a given time, and update()
 * through the world does the same with the frame's delta. Most tests use fixed steps of a sixtieth
 * of a second, so the numbers follow from the settings.
 */
#include "platform/gfx/particle_burst.h"

#include <gtest/gtest.h>

#include "platform/gfx/frame_delta_hook.h"
#include "platform/scene/world.h"

namespace eng {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Adds up float steps until the time is reached, so rounding can cost one step more. Use it where
// a frame either way does not matter.
void run(ParticleBurst& burst, float seconds) {
  for (float t = 0; t < seconds; t += kStep) burst.simulate(kStep);
}

TEST(ParticleBurst, ParticlesFadeAndEndWithTheirLifetime) {
  World world;
  SceneObject& fx = world.create("finishEff");
  fx.setLocalPosition({1, 2, 5});
  auto& burst = fx.add<ParticleBurst>();
  burst.count = 20;
  burst.lifetime = 0.5f;
  burst.startColor = Color::white();
  burst.endColor = Color::red().withAlpha(0);
  burst.startSize = 0.4f;
  burst.endSize = 0;
  EXPECT_FALSE(burst.isPlaying());

  burst.play();
  // With the duration left at its default, the whole count is there as soon as play() returns.
  ASSERT_EQ(burst.particles().size(), 20u);
  EXPECT_EQ(burst.particles()[0].position.z, 5);
  run(burst, 0.25f);
  ASSERT_EQ(burst.particles().size(), 20u);
  const Particle& p = burst.particles()[0];
  // At 0.25 of 0.5 seconds the particle is halfway: green falls from 1 to 0 and reads 0.5, and the
  // size 0.4 reads 0.2. The tolerances cover a step, about 0.033 of the lifetime.
  EXPECT_NEAR(p.color.g, 0.5f, 0.05f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.05f);
  EXPECT_NEAR(p.size, 0.2f, 0.02f);
  EXPECT_TRUE(burst.isPlaying());

  // 0.25 and 0.3 seconds together pass the lifetime of 0.5.
  run(burst, 0.3f);
  EXPECT_TRUE(burst.particles().empty());
  EXPECT_FALSE(burst.isPlaying());
}

TEST(ParticleBurst, SpreadsEmissionOverItsDurationAndFalls) {
  World world;
  auto& burst = world.create("fx").add<ParticleBurst>();
  burst.count = 10;
  burst.duration = 1;
  burst.lifetime = 5;
  // Without a starting speed, the drop in y can only come from gravity.
  burst.minSpeed = burst.maxSpeed = 0;
  burst.gravity = {0, -10};
  burst.play();
  EXPECT_TRUE(burst.particles().empty());
  EXPECT_TRUE(burst.isPlaying());
  // A counted loop, not run(), because an extra step could change the exact count: half of one
  // second emits 5 of 10.
  for (int i = 0; i < 30; ++i) burst.simulate(kStep);  // half the duration
  EXPECT_EQ(burst.particles().size(), 5u);
  EXPECT_LT(burst.particles()[0].position.y, 0);
  run(burst, 0.6f);
  EXPECT_EQ(burst.particles().size(), 10u);
}

TEST(ParticleBurst, PlaysItsChildBurstsUnlessToldNot) {
  World world;
  SceneObject& root = world.create("effect");
  auto& main = root.add<ParticleBurst>();
  // The burst sits two levels down under an object with none of its own, so the search must go
  // deeper than direct children.
  auto& sparks = root.createChild("sparks").createChild("small").add<ParticleBurst>();
  main.play(false);
  EXPECT_TRUE(main.isPlaying());
  EXPECT_FALSE(sparks.isPlaying());
  main.play();
  EXPECT_TRUE(sparks.isPlaying());
}

TEST(ParticleBurst, EqualSeedsGiveEqualBursts) {
  World world;
  auto make = [&](std::uint32_t seed) -> ParticleBurst& {
    auto& b = world.create("fx").add<ParticleBurst>();
    b.shapeRadius = 1;
    // The seed is set before play(), which already draws the positions and velocities compared
    // below.
    b.setSeed(seed);
    b.play();
    return b;
  };
  const ParticleBurst& a = make(7);
  const ParticleBurst& b = make(7);
  const ParticleBurst& c = make(8);
  EXPECT_EQ(a.particles()[3].position, b.particles()[3].position);
  EXPECT_EQ(a.particles()[3].velocity, b.particles()[3].velocity);
  EXPECT_NE(a.particles()[3].position, c.particles()[3].position);
}

TEST(ParticleBurst, UpdateTakesTheFrameDeltaFromTheHook) {
  World world;
  auto& burst = world.create("fx").add<ParticleBurst>();
  burst.play();
  world.update();
  EXPECT_FLOAT_EQ(burst.particles()[0].age, kDefaultFrameDelta);

  // Provided after the first update, so the age is the sum of one default delta and the hook's
  // 0.25.
  FrameDeltaHook hook{[] { return 0.25f; }};
  world.services().provide(hook);
  world.update();
  EXPECT_FLOAT_EQ(burst.particles()[0].age, kDefaultFrameDelta + 0.25f);
}

}  // namespace
}  // namespace eng
