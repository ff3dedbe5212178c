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
  // In memory where there is such a folder: the file is rewritten every run.
  static const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  static const QString path = folder + QStringLiteral("/parvel-fuzz-%1%2").arg(::getpid()).arg(QString::fromLatin1(suffix));
  if (std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace parvel::fuzz
