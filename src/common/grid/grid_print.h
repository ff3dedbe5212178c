#pragma once
// Prints a grid on paged paper: the header row repeated on every page, the
// rows paginated down the page, and the columns that do not fit across the
// page continued on further pages (each starting again with column 0, so
// every page names its records).
#include <QPagedPaintDevice>

#include "grid_model.h"

namespace parvel {

struct GridPrintSettings {
  double leftMargin = 0;   // points (1/72 inch)
  double rightMargin = 0;
  double topMargin = 36;
  double bottomMargin = 36;
  double fontPoints = 9;
};

// Paints the grid onto the device, calling newPage() between pages; returns
// the number of pages, 0 when the device cannot be painted on.
int printGrid(const GridModel& grid, QPagedPaintDevice& device, const GridPrintSettings& settings);

}  // namespace parvel
