#pragma once
// What the batch tool's commands share: exit statuses, usage errors, and how
// messages reach stderr.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstddef>

#include "common/scripted_interaction.h"

namespace parvel::batch {

constexpr int kWriteFailed = 1;
constexpr int kUsage = 2;

// A usage error: the message goes to stderr, the status is 2.
struct UsageError {
  QString message;
};

// A YYYY-MM-DD date of the command line; throws UsageError.
QDate parseDateOption(const QString& option, const QString& text);

// Every message shown since `from`, one "TITLE: TEXT" line each.
void printMessages(const ScriptedInteraction& ui, std::size_t from, QTextStream& err);

// parvel-batch records --db FILE [--today YYYY-MM-DD] STEP...
int runRecords(const QStringList& arguments, QTextStream& out, QTextStream& err);

// parvel-batch cad [IN.dxf] --command TEXT... [-o OUT.dxf]
int runCad(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace parvel::batch
