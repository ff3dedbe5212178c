#pragma once
// The readers take a path: each input is written to one file of this
// process, rewritten for every run.
#include <QDir>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace parvel::fuzz {

inline QString inputFile(const char* suffix, const std::uint8_t* data, std::size_t size) {
  static const QString path =
      QDir::tempPath() + QStringLiteral("/parvel-fuzz-%1%2").arg(::getpid()).arg(QString::fromLatin1(suffix));
  if (std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace parvel::fuzz
