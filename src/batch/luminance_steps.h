#pragma once
// The predicted luminance of a laser or smart design in the batch tool:
// --plate sets the plate's optics, --calibrate fits them to nine readings,
// --optimise tunes the zone table (shown by --dump-table), --predict writes
// the colour map and prints the uniformity figures.
#include <QString>
#include <QTextStream>
#include <functional>
#include <optional>
#include <vector>

#include "layout/density/density_layout_form.h"
#include "luminance/plate_model.h"

namespace parvel::batch {

struct LuminanceOptions {
  QString predict;  // OUT.png
  bool optimise = false;
  std::vector<double> measured;  // nine readings
  std::optional<PlateOptics> optics;
  bool any() const { return !predict.isEmpty() || optimise || !measured.empty() || optics; }
};

// True when `option` is one of the luminance options (its value taken with
// `value`); throws UsageError on a malformed value.
bool parseLuminanceOption(const QString& option, const std::function<QString()>& value, LuminanceOptions& o);

// Runs them on the window's current table; an exit status (0 when done).
int runLuminance(DensityLayoutForm& form, const LuminanceOptions& o, QTextStream& out, QTextStream& err);

}  // namespace parvel::batch
