// The install's experiment group: drawn once, A or B with equal chance, kept
// in the store under "variant_name" and read back on every later start.
#pragma once

#include <random>

#include "infra/singleton_component.h"

namespace eng {
class KeyValueStore;
}

namespace glyph {

class ABTestUtils : public SingletonComponent<ABTestUtils> {
 public:
  // C exists for experiments with three groups; nothing draws it yet.
  enum class Variant { A = 0, B = 1, C = 2 };

  static constexpr const char* kVariantKey = "variant_name";

  Variant variant = Variant::A;

  // The stored group, or a new one drawn from random, stored and saved at once.
  static Variant LoadOrAssign(eng::KeyValueStore& store, std::mt19937& random);

 protected:
  // Replaces the base start step: the group is settled when the scene starts.
  void start() override;
};

}  // namespace glyph
