#pragma once
// The process's one source of random offsets for the layout commands. It is
// seeded from the clock on first use unless a seed was set first, so a run
// can be repeated exactly (the batch tool's --seed, tests).
#include <chrono>
#include <cstdint>
#include <random>

namespace parvel {

inline std::mt19937& layoutRandom() {
  static std::mt19937 engine{static_cast<std::uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count())};
  return engine;
}

inline void seedLayoutRandom(std::uint32_t seed) { layoutRandom().seed(seed); }

}  // namespace parvel
