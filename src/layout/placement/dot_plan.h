#pragma once
// The dots a placement computed, before anything is drawn: plain arrays in
// zone coordinates (X from the light-entry edge, Y from the bottom plate
// edge). The drawing, the checks, the batch tool and the preview all read it.
#include <QString>
#include <functional>
#include <vector>

namespace parvel {

struct DotPlan {
  std::vector<double> x, y;
  std::vector<float> diameter;  // one per dot; empty when every dot has `equalDiameter`
  float equalDiameter = 0;
  double length = 0, width = 0;  // the zone
  QString whyEmpty;              // why the plan holds no dot (or was refused)
  bool cancelled = false;         // the designer stopped the planning

  std::size_t count() const { return x.size(); }
  float diameterOf(std::size_t i) const { return diameter.empty() ? equalDiameter : diameter[i]; }
  void release() {
    x = {};
    y = {};
    diameter = {};
  }
};

// Lets a long placement report its progress and be cancelled: called now and
// then with the share done (0 to 1); false cancels.
using PlacementProgress = std::function<bool(double done)>;

inline const QString kPlacementCancelled = QStringLiteral("布点已取消，图形未改动。");

// Marks a plan cancelled: its dots are dropped, nothing will be drawn.
inline void cancelPlan(DotPlan& plan) {
  plan.release();
  plan.cancelled = true;
  plan.whyEmpty = kPlacementCancelled;
}

}  // namespace parvel
