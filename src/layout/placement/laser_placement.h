#pragma once
// The laser's equal-dot layouts: equal round dots whose coverage follows the
// target field, no two centres closer than diameter + gap, every dot wholly
// inside the zone. See placement.md beside this file for the rules.
#include <random>

#include "dot_plan.h"
#include "group_tiles.h"
#include "target_field.h"

namespace parvel {

struct LaserFieldInput {
  float diameter = 0;
  float gap = 0;
  float length = 0, width = 0;
  bool random = false;     // "随机": 9 (d + g) blocks tiled with random-dot groups
  bool crossed = false;    // "交叉": every other column staggered
  bool irregular = false;  // "乱数排列" with "均匀"
  float uniformity = 10;   // 1 most irregular .. 10 regular
};

// Blocks of the random arrangement: side 9 (d + g).
inline double laserBlockSide(const LaserFieldInput& in) { return 9.0 * (double(in.diameter) + double(in.gap)); }

DotPlan planLaserField(const LaserFieldInput& in, const TargetField& coverage, GroupTiles& tiles,
                       std::mt19937& random, const PlacementProgress& progress = {});

}  // namespace parvel
