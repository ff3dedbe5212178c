#pragma once
// A density window's design as the light model sees it: the coverage its
// table asks for and the LEDs of its table's rows.
#include <QString>
#include <functional>

#include "coverage_raster.h"
#include "layout/density/density_layout_form.h"
#include "plate_model.h"
#include "uniformity.h"

namespace parvel {

// The Y of the LED rows: rows 2, 4, … of column 0 above the last row; one LED
// on the centre line when the table has no LED row.
LedRow ledsFromTable(const ZoneTable& table);

// Builds the coverage of a table of the same window (its fields as they
// stand), on cells of `cell` mm; *why says what the table lacks.
using CoverageOfTable = std::function<CoverageRaster(const ZoneTable& table, double cell, QString* why)>;
CoverageOfTable coverageOfTable(const DensityLayoutForm& form);

// The end of the table's dark zone (cell (0, 2) when it lies inside the
// zone), where the map's own uniformity starts; 0 without one.
double darkZoneEnd(const ZoneTable& table);

// The cell for a zone: `cellsAlong` cells along its longer side.
double predictionCell(double length, double width, int cellsAlong);

struct Prediction {
  LuminanceMap map;
  Uniformity uniformity;
  LedRow leds;
  QString why;  // why there is no map
};

// The window's current table through the model.
Prediction predictDesign(const DensityLayoutForm& form, const PlateOptics& optics, int cellsAlong = 400);
Prediction predictTable(const CoverageOfTable& coverageOf, const ZoneTable& table, const PlateOptics& optics,
                        int cellsAlong);

}  // namespace parvel
