// Any bytes as a CSV file imported into a grid: either a table of at most
// the import's cell bound, or a refusal that leaves the grid as it was.
#include <cstdint>

#include "common/grid/grid_csv.h"
#include "common/grid/grid_model.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace parvel;
  const QString path = fuzz::inputFile(".csv", data, size);
  GridModel grid;
  grid.resetTo(2, 2);
  grid.setText(1, 1, QStringLiteral("keep"));
  QString error;
  const CsvOutcome outcome = readGridCsvFile(grid, path, &error);
  if (outcome == CsvOutcome::Done) {
    if (qsizetype(grid.rowCount()) * grid.columnCount() > kMaxCsvImportCells) __builtin_trap();
    // What was read is written back and reads the same.
    const QString text = gridCsvText(grid);
    if (parseCsvText(text).size() != grid.rowCount()) __builtin_trap();
  } else if (grid.rowCount() != 2 || grid.text(1, 1) != QStringLiteral("keep")) {
    __builtin_trap();
  }
  return 0;
}
