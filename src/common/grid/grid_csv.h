#pragma once
// CSV exchange of any grid: one line per row, header row included, cells
// joined by "," without quoting, every line ended by CR LF.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/interaction.h"
#include "grid_model.h"

namespace parvel {

enum class CsvOutcome {
  Done,
  Cancelled,  // the dialog was cancelled or left without a file name
  Failed,     // the file could not be written or read; the designer was told
  Empty,      // the file holds no table; nothing imported, the designer was told
};

// The dialog both routines show.
FileRequest csvFileRequest(const QString& title = {});

// The text of a grid as written to a file.
QString gridCsvText(const CsvGrid& grid);
// The lines of a file's text, each split into its fields: lines end at CR LF
// or at a bare LF, a line break at the very end adds no line, and the part
// after a line's last comma counts as a field only when it is not empty.
QList<QStringList> parseCsvText(const QString& text);

// File level, no dialogs: false with the reason in *error.
bool writeGridCsvFile(const CsvGrid& grid, const QString& path, QString* error);
CsvOutcome readGridCsvFile(CsvGrid& grid, const QString& path, QString* error);

// Ask for a file and write or read it; failures are shown through `ui` with a
// message naming the file.
CsvOutcome ExportGridCsv(const CsvGrid& grid, Interaction& ui);
CsvOutcome ImportGridCsv(CsvGrid& grid, Interaction& ui);

}  // namespace parvel
