#pragma once
// One random-dot group: dot centres scattered over a unit area so that no two
// come closer than a distance that depends on how many dots are asked for.
// Pure computation: nothing is drawn or stored here.
#include <cstdint>
#include <functional>
#include <vector>

#include "cad/automation.h"
#include "distinct_random_numbers.h"

namespace parvel {

// What a generation runs on besides its inputs. The defaults are the
// process's: its seed source and the real clock. Tests replace the clock, so
// the limit on a stalled generation is reached without waiting for it.
struct DotGeneration {
  RandomSeeds* seeds = nullptr;             // null: randomDotSeeds()
  std::function<std::int64_t()> clockMs;    // empty: a steady millisecond clock
  Interaction* ui = nullptr;                // for DistinctRandomNumbers' message
  // After every scan pass, with the dots placed so far and the count asked
  // for: lets a long generation show that it is working.
  std::function<void(int placed, int asked)> onPass;
};

// Milliseconds without a new dot after which a generation gives up.
inline constexpr std::int64_t kStalledGenerationMs = 30'000;
// The most dots a group holds.
inline constexpr int kMaxGroupDots = 90;

// Centres relative to the lower-left corner of a width x height area, at most
// min(count, 90), in the order placed; z is the template's. Fewer than asked
// when the area stops taking dots: callers use the length of the result.
std::vector<cad::CadPoint> RandomDotGenerator(float radius, float gap, int count, float width,
                                              float height, const cad::CadPoint& templatePoint,
                                              const DotGeneration& generation = {});

// The margin added to the least centre distance at the start of a generation
// of `count` dots (negative above 81 dots).
float initialRejectionMargin(float radius, float gap, int count);

}  // namespace parvel
