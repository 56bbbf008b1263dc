#include "analytics/ab_test_utils.h"

#include "platform/store/key_value_store.h"

namespace glyph {

ABTestUtils::Variant ABTestUtils::LoadOrAssign(eng::KeyValueStore& store, std::mt19937& random) {
  if (!store.has(kVariantKey)) {
    auto drawn = static_cast<Variant>(std::uniform_int_distribution<int>(0, 1)(random));
    store.setInt(kVariantKey, static_cast<int>(drawn));
    store.save();
    return drawn;
  }
  int stored = store.getInt(kVariantKey, 0);
  // A value no group has counts as unreadable.
  return stored >= 0 && stored <= 2 ? static_cast<Variant>(stored) : Variant::A;
}

void ABTestUtils::start() {
  std::random_device seed;
  std::mt19937 random(seed());
  variant = LoadOrAssign(services().get<eng::KeyValueStore>(), random);
}

}  // namespace glyph
