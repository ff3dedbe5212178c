// Any bytes as the settings file: the main window's keys are read, one is
// written, and reading it back gives what was written.
#include <cstdint>

#include "app/ini_store.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace parvel;
  QString path = fuzz::inputFile(".ini", data, size);
  for (const char* key : {"left", "top", "width", "height"})
    ReadIniValue(path, QStringLiteral("system"), QString::fromLatin1(key), QStringLiteral("0"));
  if (WriteIniValue(path, QStringLiteral("system"), QStringLiteral("left"), QStringLiteral("123")) &&
      ReadIniValue(path, QStringLiteral("system"), QStringLiteral("left")).trimmed() != QStringLiteral("123"))
    __builtin_trap();
  return 0;
}
