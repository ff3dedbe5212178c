#pragma once
// The settings routines: line-based reading and writing of one key of an INI
// file, working on the file's bytes (8-bit text, CR LF lines). Each call
// opens and closes the file; nothing is cached.
//
// A path that names no directory at all (no '/' and no '\') is taken from
// the user's configuration directory, and the caller's variable is updated
// to the full path.
#include <QString>

namespace parvel {

// The value of `key` in `section`, exactly as it stands after "=" (not
// trimmed). The section line must equal "[section]" ignoring letter case,
// with nothing around it; the key is compared trimmed and case-sensitively;
// a line with more than one "=" is never a match. Returns `defaultValue` when
// the section or key is missing, and empty text when the file cannot be read.
QString ReadIniValue(QString& path, const QString& section, const QString& key,
                     const QString& defaultValue = {});

// Writes key=value into section: replaces the key's line (keeping the key
// part as it stood, dropping anything after a second "="), or inserts the
// entry before the next section line, or appends it (with the section line
// when the section is missing). A missing file is created. Returns false and
// writes nothing when the path, section, key or value is empty after
// trimming, when one of them would break the line structure (a line break,
// or "=" in the key), or when the file cannot be opened for writing.
bool WriteIniValue(QString& path, const QString& section, const QString& key,
                   const QString& value);

}  // namespace parvel
