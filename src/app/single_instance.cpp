#include "single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace parvel {

QString instanceName(const QString& executablePath) {
  return QLatin1Char('@') + QFileInfo(executablePath).completeBaseName();
}

SingleInstance::SingleInstance(const QString& executablePath)
    : lockPath_(QDir::tempPath() + QLatin1Char('/') + instanceName(executablePath)) {}

SingleInstance::Result SingleInstance::acquire() {
  lock_ = std::make_unique<QLockFile>(lockPath_);
  // Stale only when the holding process is gone, never by age: the first
  // instance holds the lock for hours.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return Result::First;
  if (lock_->error() == QLockFile::LockFailedError) return Result::AnotherRuns;
  return Result::Unavailable;
}

QString readRunHint(const QString& programDir) {
  const QString fallback = QStringLiteral("Under process,No Loading！");
  QSettings language(programDir + QStringLiteral("/language/language.ini"), QSettings::IniFormat);
  const QVariant value = language.value(QStringLiteral("first/runhint"), fallback);
  // An unquoted value with commas reads as a list; the message is one text.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.toString();
}

}  // namespace parvel
