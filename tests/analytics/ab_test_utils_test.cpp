/*
 * Checks how an install gets its test group and keeps it. LoadOrAssign reads the number under
 * "variant_name" from the store, or draws a group and saves it when there is none, and the
 * component does the same through the store service of its world.
 */
#include "analytics/ab_test_utils.h"

#include <gtest/gtest.h>

#include "platform/store/memory_store.h"
#include "tests/support/frame_world.h"

namespace glyph {
namespace {

TEST(ABTestUtils, FreshInstallsDrawAOrBAndKeepIt) {
  std::set<ABTestUtils::Variant> drawn;
  for (unsigned seed = 0; seed < 64; ++seed) {
    eng::MemoryStore store;
    std::mt19937 random(seed);
    ABTestUtils::Variant first = ABTestUtils::LoadOrAssign(store, random);
    EXPECT_NE(first, ABTestUtils::Variant::C);
    // The fallback of -1 makes a missing entry show up as a mismatch.
    EXPECT_EQ(store.getInt("variant_name", -1), static_cast<int>(first));
    // The generator has moved on since the first draw, so the group can stay the same only by
    // coming from the store.
    for (int restart = 0; restart < 3; ++restart) EXPECT_EQ(ABTestUtils::LoadOrAssign(store, random), first);
    drawn.insert(first);
  }
  EXPECT_EQ(drawn.size(), 2u);
}

TEST(ABTestUtils, StoredValuesAreReadBack) {
  struct Case {
    std::function<void(eng::KeyValueStore&)> write;
    ABTestUtils::Variant expected;
  } cases[] = {
      {[](eng::KeyValueStore& s) { s.setInt("variant_name", 1); }, ABTestUtils::Variant::B},
      {[](eng::KeyValueStore& s) { s.setInt("variant_name", 2); }, ABTestUtils::Variant::C},
      {[](eng::KeyValueStore& s) { s.setString("variant_name", "B"); }, ABTestUtils::Variant::A},
      {[](eng::KeyValueStore& s) { s.setInt("variant_name", 9); }, ABTestUtils::Variant::A},
  };
  for (const Case& c : cases) {
    eng::MemoryStore store;
    c.write(store);
    std::mt19937 random(1);
    EXPECT_EQ(ABTestUtils::LoadOrAssign(store, random), c.expected);
  }
}

TEST(ABTestUtils, ComponentSettlesTheGroupWhenTheSceneStarts) {
  testing::FrameWorld loop{testing::FrameWorld::kProgramStep};
  eng::MemoryStore store;
  store.setInt("variant_name", 1);
  // The store must be provided before the component starts, which happens within the frame below.
  loop.world.services().provide<eng::KeyValueStore>(store);
  ABTestUtils* ab = ABTestUtils::Instance(loop.world);
  ASSERT_NE(ab, nullptr);
  loop.frame();
  EXPECT_EQ(ab->variant, ABTestUtils::Variant::B);
}

}  // namespace
}  // namespace glyph
