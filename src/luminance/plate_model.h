#pragma once
// Light transport in an edge-lit light-guide plate, seen from above: LEDs on
// the entry edge (X = 0) send light into the plate inside the refraction cone,
// total internal reflection keeps it in the plate and mirrors it at the side
// edges, dots take out a share proportional to the local coverage, the plate
// absorbs along the path, and a reflector at the far edge may send the rest
// back. The result is the light taken out per unit area: the luminance the
// viewer sees, up to a scale. See luminance_model.md beside this file.
#include <vector>

namespace parvel {

// Dot coverage (fraction of the plate area the dots cover, 0 to 1) on a
// raster of square cells over the zone, cell (i, j) at X = (i + 0.5)·cell,
// Y = (j + 0.5)·cell, row by row from the bottom.
struct CoverageRaster {
  int columns = 0, rows = 0;
  double cell = 1;  // mm
  std::vector<float> coverage;

  double length() const { return columns * cell; }
  double width() const { return rows * cell; }
  float& at(int i, int j) { return coverage[std::size_t(j) * std::size_t(columns) + std::size_t(i)]; }
  float at(int i, int j) const { return coverage[std::size_t(j) * std::size_t(columns) + std::size_t(i)]; }
};

struct PlateOptics {
  double extraction = 0.1;     // per mm of path in the plane, per unit coverage
  double absorption = 0.0005;  // per mm of path in the plane
  double farReflectance = 0;   // share the far edge sends back (0: no reflector)
  double refractiveIndex = 1.49;
  double ledHalfAngle = 90;    // degrees in air; the plate narrows it by refraction
  double ledWidth = 1.0;       // mm of the entry edge each LED lights
  int directions = 48;         // angles the cone is cut into (even)
};

// LED centres along the entry edge (Y, mm), each of equal power.
struct LedRow {
  std::vector<double> y;
};

// Light taken out per mm² on the raster, for LEDs of power 1 each.
struct LuminanceMap {
  int columns = 0, rows = 0;
  double cell = 1;
  std::vector<float> value;

  float at(int i, int j) const { return value[std::size_t(j) * std::size_t(columns) + std::size_t(i)]; }
  double length() const { return columns * cell; }
  double width() const { return rows * cell; }
  // Bilinear between cell centres, held flat beyond the outer centres.
  double valueAt(double x, double y) const;
};

// The half angle of the cone inside the plate (radians).
double coneHalfAngle(const PlateOptics& optics);

LuminanceMap predictLuminance(const CoverageRaster& coverage, const LedRow& leds, const PlateOptics& optics);

}  // namespace parvel
