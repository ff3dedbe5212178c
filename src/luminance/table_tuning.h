#pragma once
// Tuning a zone table for the most even predicted luminance: the body cells
// (coverage or diameters) are moved within their limits while the
// thirteen-point uniformity never falls.
#include <functional>

#include "design_prediction.h"

namespace parvel {

struct CellLimits {
  double low = 0, high = 0;
};

struct TuningSetup {
  ZoneTableKind kind = ZoneTableKind::Density;
  CoverageOfTable coverageOf;
  PlateOptics optics;
  // The range a body cell at X may take, in the table's units.
  std::function<CellLimits(double x)> limits;
  int decimals = 1;       // of the values written
  int cellsAlong = 160;   // model cells along the zone's longer side while tuning
  int maxPredictions = 600;
};

struct TableTuning {
  ZoneTable table;           // the tuned table (the original when nothing helped)
  Uniformity before, after;  // on the model's full raster
  int cellsTuned = 0;        // body cells the tuning could move
  int predictions = 0;
  bool cancelled = false;
  QString why;               // why nothing could be tuned
};

// Empty body cells whose row and column have a place are filled with the
// current field there first, so every node of the table can move.
// `progress` gets the share done; false stops with the best table so far.
TableTuning tuneTable(const ZoneTable& table, const TuningSetup& setup,
                      const std::function<bool(double done)>& progress = {});

// The window's limits: the laser's coverage range of its dot and gap, the
// smart window's initial diameter up to the pitch at X (dots would overlap
// beyond it).
TuningSetup tuningSetupFor(DensityLayoutForm& form, const PlateOptics& optics);

}  // namespace parvel
