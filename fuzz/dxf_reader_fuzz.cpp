// Any bytes as a DXF file: read, then the whole drawing is queried through
// its spatial index, as the drawing window does when it first paints.
#include <cstdint>

#include "cad/drawing.h"
#include "cad/dxf_reader.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace parvel::cad;
  const QString path = parvel::fuzz::inputFile(".dxf", data, size);
  Drawing drawing;
  QString error;
  int skipped = 0;
  if (!loadDxf(path, drawing, &error, &skipped)) {
    if (drawing.count() != 0 || error.isEmpty()) __builtin_trap();  // refused files leave nothing
    return 0;
  }
  std::size_t seen = 0;
  const QRectF all = drawing.extents();
  drawing.query(all.isNull() ? QRectF(-1, -1, 2, 2) : all, [&](std::uint32_t) { ++seen; });
  drawing.query(QRectF(-1, -1, 2, 2), [](std::uint32_t) {});
  return 0;
}
