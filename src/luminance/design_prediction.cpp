/*
 * Predicts luminance and uniformity for a density design from its form. The form's unit chooses
 * the coverage builder: a diameter field with pitches for mm, otherwise a coverage field shaped by
 * the form's transition. The table supplies the LED positions and the zone size, and predictTable
 * chains raster, luminance map and uniformity measurement.
 */
#include "design_prediction.h"

#include <cmath>

#include "common/numbers.h"
#include "layout/density/smart_layout_window.h"

namespace parvel {
namespace {

// The laser window's transition, read from its fields as its own target does.
TransitionShape laserTransition(const DensityLayoutForm& form) {
  TransitionShape shape;
  // The third radio button is checked first, so it wins if more than one is set.
  shape.kind = form.checked(QStringLiteral("单选框_过渡3"))   ? Transition::Curve2
               : form.checked(QStringLiteral("单选框_过渡2")) ? Transition::Curve1
                                                              : Transition::Linear;
  shape.c1 = numberOfF(form.text(QStringLiteral("编辑框_过渡系数1")));
  // Truncated toward zero; TransitionShape later clamps it to 1..20.
  shape.c2 = int(std::trunc(numberOfF(form.text(QStringLiteral("编辑框_过渡系数2")))));
  shape.c3 = numberOfF(form.text(QStringLiteral("编辑框_过渡系数3")));
  return shape;
}

}  // namespace

LedRow ledsFromTable(const ZoneTable& table) {
  LedRow leds;
  const int rows = table.rowCount();
  // LED Y values come from column 0 of every other row from row 2 up to rowCount - 2. For example,
  // 7 rows give rows 2 and 4.
  for (int r = 2; r <= rows - 2; r += 2) {
    const QString text = table.text(r, 0).trimmed();
    if (!text.isEmpty()) leds.y.push_back(numberOf(text));
  }
  // With no LED rows, a single LED sits at half the width read from row 1.
  if (leds.y.empty() && rows >= 2) leds.y.push_back(numberOf(table.text(1, 0)) / 2);
  return leds;
}

CoverageOfTable coverageOfTable(const DensityLayoutForm& form) {
  if (form.targetUnit() == QLatin1String("mm")) {
    DotPitches pitches;
    pitches.x1 = numberOf(form.text(SmartLayoutWindow::kPitchX1));
    pitches.x2 = numberOf(form.text(SmartLayoutWindow::kPitchX2));
    pitches.y1 = numberOf(form.text(SmartLayoutWindow::kPitchY1));
    pitches.y2 = numberOf(form.text(SmartLayoutWindow::kPitchY2));
    // The pitches are copied when the builder is made, so later form edits need a new builder. The
    // diameter field always uses the linear transition.
    return [pitches](const ZoneTable& table, double cell, QString* why) {
      TargetField field;
      if (!field.build(table, TransitionShape{}, why)) return CoverageRaster{};
      if (!(pitches.x1 > 0 && pitches.x2 > 0 && pitches.y1 > 0 && pitches.y2 > 0)) {
        if (why) *why = QStringLiteral("网点间距必须大于0。");
        return CoverageRaster{};
      }
      return rasterFromDiameterField(field, pitches, cell);
    };
  }
  const TransitionShape shape = laserTransition(form);
  return [shape](const ZoneTable& table, double cell, QString* why) {
    TargetField field;
    if (!field.build(table, shape, why)) return CoverageRaster{};
    return rasterFromCoverageField(field, cell);
  };
}

// Reads the dark-zone end under the same rules TargetField::build uses.
double darkZoneEnd(const ZoneTable& table) {
  const int C = table.columnCount();
  if (C <= 3) return 0;
  const double length = numberOf(table.text(0, C - 1));
  const double end = numberOf(table.text(0, 2));
  return end > 0 && end < length ? end : 0;
}

// Example: a 300 × 200 zone with 150 cells gives 2 mm cells; bad input falls back to 1 mm.
double predictionCell(double length, double width, int cellsAlong) {
  const double side = std::max(length, width);
  return side > 0 && cellsAlong > 0 ? side / cellsAlong : 1.0;
}

Prediction predictTable(const CoverageOfTable& coverageOf, const ZoneTable& table, const PlateOptics& optics,
                        int cellsAlong) {
  Prediction p;
  const double length = numberOf(table.text(0, table.columnCount() - 1));
  const double width = table.rowCount() > 1 ? numberOf(table.text(1, 0)) : 0;
  const CoverageRaster coverage = coverageOf(table, predictionCell(length, width, cellsAlong), &p.why);
  if (coverage.coverage.empty()) {
    // A builder can return an empty raster without a reason (emptyRaster rejects a non-positive
    // size), so a generic reason is filled in.
    if (p.why.isEmpty()) p.why = QStringLiteral("表格中的X轴向长度或Y轴向宽度不大于0。");
    return p;
  }
  p.why.clear();
  p.leds = ledsFromTable(table);
  p.map = predictLuminance(coverage, p.leds, optics);
  p.uniformity = measureUniformity(p.map, 5.0, darkZoneEnd(table));
  return p;
}

Prediction predictDesign(const DensityLayoutForm& form, const PlateOptics& optics, int cellsAlong) {
  return predictTable(coverageOfTable(form), form.table(), optics, cellsAlong);
}

}  // namespace parvel
