#pragma once
// A fresh design database for a test: the shipped schema run into a new file
// in a temporary folder, as the build makes the program's own file.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#ifndef PARVEL_SCHEMA
#error "PARVEL_SCHEMA must name data/schema.sql"
#endif

namespace parvel::testing {

inline bool makeDesignDatabase(const QString& path) {
  QFile schema(QStringLiteral(PARVEL_SCHEMA));
  if (!schema.open(QIODevice::ReadOnly)) return false;
  QString text = QString::fromUtf8(schema.readAll());
  QStringList statements;
  for (QString line : text.split(u'\n')) {
    if (line.trimmed().startsWith(QStringLiteral("--"))) continue;
    statements << line;
  }
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
    db.setDatabaseName(path);
    ok = db.open();
    for (const QString& statement : statements.join(u'\n').split(u';')) {
      if (!ok || statement.trimmed().isEmpty()) continue;
      QSqlQuery q(db);
      ok = q.exec(statement);
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
  return ok;
}

// A temporary folder holding data/Parvel.db.
struct DatabaseFolder {
  QTemporaryDir dir;
  QString path = QDir(dir.path()).filePath(QStringLiteral("data/Parvel.db"));
  DatabaseFolder() {
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    makeDesignDatabase(path);
  }
};

}  // namespace parvel::testing
