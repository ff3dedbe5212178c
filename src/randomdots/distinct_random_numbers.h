#pragma once
// Distinct random integers, each call drawn from a fresh pseudo-random
// sequence. The seeds come from one source per process: from the clock by
// default, so successive calls differ, or from a fixed seed, so a run (tests,
// the batch tool's --seed) can be repeated exactly.
#include <cstdint>
#include <optional>
#include <vector>

#include "common/interaction.h"

namespace parvel {

class RandomSeeds {
 public:
  // The seed of the next call: the clock (or the fixed seed) mixed with a
  // counter, so two calls within one clock tick still differ.
  std::uint64_t next();
  void fix(std::uint64_t seed);
  void unfix() { fixed_.reset(); }

 private:
  std::optional<std::uint64_t> fixed_;
  std::uint64_t counter_ = 0;
};

// The seed source of the random-dot commands.
RandomSeeds& randomDotSeeds();

// n integers in 1 ... m, pairwise distinct, in the order drawn; with n = m a
// random permutation. n > m cannot be done: the message is shown and n zeros
// come back.
std::vector<int> DistinctRandomNumbers(int n, int m, Interaction* ui,
                                       RandomSeeds& seeds = randomDotSeeds());

}  // namespace parvel
