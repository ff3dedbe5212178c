#pragma once
// Zone tables and plan checks shared by the placement tests.
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "layout/density/zone_table.h"
#include "layout/placement/dot_plan.h"

namespace parvel::testing {

// Rows as "a;b;c" texts, the first row the X header.
inline ZoneTable zoneTable(const QStringList& rows) {
  const int columns = int(rows[0].split(u';').size());
  ZoneTable table(int(rows.size()), columns);
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells = rows[r].split(u';');
    for (int c = 0; c < cells.size(); ++c) table.setText(r, c, cells[c]);
  }
  return table;
}

// The least distance between two dot centres of the plan (a grid of cells
// of side `cell` keeps it linear).
inline double leastCentreDistance(const DotPlan& plan, double cell) {
  std::unordered_map<long long, std::vector<std::size_t>> grid;
  auto key = [](long long i, long long j) { return i * 1'000'003LL + j; };
  for (std::size_t k = 0; k < plan.count(); ++k)
    grid[key((long long)std::floor(plan.x[k] / cell), (long long)std::floor(plan.y[k] / cell))].push_back(k);
  double least = HUGE_VAL;
  for (std::size_t k = 0; k < plan.count(); ++k) {
    const long long i = (long long)std::floor(plan.x[k] / cell), j = (long long)std::floor(plan.y[k] / cell);
    for (long long di = -1; di <= 1; ++di)
      for (long long dj = -1; dj <= 1; ++dj) {
        const auto found = grid.find(key(i + di, j + dj));
        if (found == grid.end()) continue;
        for (std::size_t m : found->second)
          if (m > k) least = std::min(least, std::hypot(plan.x[m] - plan.x[k], plan.y[m] - plan.y[k]));
      }
  }
  return least;
}

}  // namespace parvel::testing
