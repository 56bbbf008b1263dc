// Where every random generator of a run takes its seed: from one fixed seed,
// so that a run with a given seed plays the same way again, or from the
// clock when no seed is given.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace eng {

class RandomSeeds {
 public:
  explicit RandomSeeds(std::optional<std::uint32_t> fixed = std::nullopt);

  bool fixed() const { return fixed_.has_value(); }
  // A new seed for one generator. With a fixed seed the sequence of answers
  // is the same on every run, so generators created in the same order draw
  // the same numbers.
  std::uint32_t next();

 private:
  std::optional<std::uint32_t> fixed_;
  std::mt19937 source_;
};

}  // namespace eng
