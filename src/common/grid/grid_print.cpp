/*
 * Paints a GridModel onto a paged device in points: it measures column widths, splits the columns
 * into groups that fit the page width, and paginates the data rows for each group. Each group gets
 * its own run of pages. Every page repeats row 0 as a header on the header background.
 */
#include "grid_print.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace parvel {

int printGrid(const GridModel& grid, QPagedPaintDevice& device, const GridPrintSettings& settings) {
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  // Work in points whatever the device's resolution.
  const double scale = device.logicalDpiX() / 72.0;
  painter.scale(scale, device.logicalDpiY() / 72.0);
  const double pageWidth = device.width() / scale;
  const double pageHeight = device.height() / (device.logicalDpiY() / 72.0);

  // A pixel-sized font is sized in the painter's units, which are points.
  QFont font = painter.font();
  // Because painter units are points, a pixel size of 9 gives 9-point text. The size is rounded
  // and kept at least 1.
  font.setPixelSize(qMax(1, qRound(settings.fontPoints)));
  painter.setFont(font);
  const QFontMetricsF metrics(font, &device);
  auto advance = [&](const QString& text) { return metrics.horizontalAdvance(text); };
  const double rowHeight = metrics.height() * 1.5;
  const double padding = 3;

  // Column widths: the grid's own (pixels at 96 per inch) in points, widened
  // where a header or a cell would not fit.
  const int columns = grid.columnCount();
  std::vector<double> widths(size_t(std::max(columns, 0)));
  for (int c = 0; c < columns; ++c) {
    // The factor 0.75 is 72/96: the default 64-pixel column starts at 48 points. The column is
    // then widened to its widest text, header included.
    double w = grid.columnWidth(c) * 0.75;
    for (int r = 0; r < grid.rowCount(); ++r)
      w = std::max(w, advance(grid.text(r, c)) + 2 * padding);
    widths[size_t(c)] = w;
  }
  const double left = settings.leftMargin;
  // Usable width is at least 72 points, even when the margins leave less.
  const double usable = std::max(pageWidth - settings.leftMargin - settings.rightMargin, 72.0);

  // Column groups across the page; column 0 leads each group after the first.
  std::vector<std::vector<int>> groups;
  std::vector<int> current;
  double used = 0;
  for (int c = 0; c < columns; ++c) {
    // A column starts a new group when it would overflow the page. The new group begins with
    // column 0 again. With widths 50,100,100,100 and 250 usable, the groups are {0,1,2} and {0,3}.
    // A column too wide for any page still goes into a group with column 0.
    if (!current.empty() && used + widths[size_t(c)] > usable) {
      groups.push_back(current);
      current = {0};
      used = widths[0];
    }
    current.push_back(c);
    used += widths[size_t(c)];
  }
  if (!current.empty()) groups.push_back(current);

  const double top = settings.topMargin;
  // One row of the page is taken by the repeated header, and at least one data row always fits.
  const int rowsPerPage =
      std::max(1, int((pageHeight - settings.topMargin - settings.bottomMargin) / rowHeight) - 1);
  int pages = 0;
  for (const std::vector<int>& group : groups) {
    // Data rows start at 1 because row 0 is the header. The bound of at least 2 gives a
    // header-only or empty grid one page with no data rows. A grid with no columns has no groups
    // and prints no pages.
    for (int first = 1; first < std::max(grid.rowCount(), 2); first += rowsPerPage) {
      if (pages > 0) device.newPage();
      ++pages;
      const int last = std::min(grid.rowCount() - 1, first + rowsPerPage - 1);
      auto drawRow = [&](int row, double y, bool header) {
        double x = left;
        for (int c : group) {
          const QRectF cell(x, y, widths[size_t(c)], rowHeight);
          if (header) painter.fillRect(cell, grid.headerBackground());
          painter.drawRect(cell);
          // Headers are centred. A cell with no horizontal flag is left-aligned, and any vertical
          // flag is replaced by vertical centring.
          Qt::Alignment a = header ? Qt::AlignCenter : grid.alignment(row, c);
          if (!(a & Qt::AlignHorizontal_Mask)) a |= Qt::AlignLeft;
          a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
          painter.drawText(cell.adjusted(padding, 0, -padding, 0), int(a), grid.text(row, c));
          x += widths[size_t(c)];
        }
      };
      drawRow(0, top, true);
      double y = top + rowHeight;
      for (int r = first; r <= last; ++r, y += rowHeight) drawRow(r, y, false);
    }
  }
  painter.end();
  return pages;
}

}  // namespace parvel
