#pragma once
// One Parvel per user session: a lock file named "@" + the executable's base
// name in the temporary directory. A lock left by a crashed instance is
// recognised as stale (its process is gone) and taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace parvel {

// "@" + file name without directory and without its last extension.
QString instanceName(const QString& executablePath);

class SingleInstance {
 public:
  enum class Result { First, AnotherRuns, Unavailable };

  explicit SingleInstance(const QString& executablePath);
  // Takes the lock; holds it until this object is destroyed.
  Result acquire();
  QString lockPath() const { return lockPath_; }

 private:
  QString lockPath_;
  std::unique_ptr<QLockFile> lock_;
};

// The message of a second start: "runhint" of section "first" of the
// language file, or the built-in text.
QString readRunHint(const QString& programDir);

}  // namespace parvel
