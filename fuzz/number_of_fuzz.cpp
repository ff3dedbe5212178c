// Any text through the number-of-a-text rule and back through the
// number-to-text forms.
#include <cmath>
#include <cstdint>

#include "common/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace parvel;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const double d = numberOf(text);
  const float f = numberOfF(text);
  if (std::isnan(d) || std::isnan(f)) __builtin_trap();
  // A number written as text reads back as itself to the digits kept (far
  // below the normal range the reader gives 0 for an underflow).
  if (std::isfinite(d) && (d == 0 || std::abs(d) >= 1e-300)) {
    const double back = numberOf(toText(d));
    if (std::abs(back - d) > std::abs(d) * 1e-12) __builtin_trap();
    numberOf(toFixed(d, 3));
  }
  if (std::isfinite(f)) numberOfF(toTextF(f));
  return 0;
}
