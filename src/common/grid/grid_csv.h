#pragma once
// CSV exchange of any grid: one line per row, header row included, cells
// joined by "," without quoting, every line ended by CR LF.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/interaction.h"
#include "grid_model.h"

namespace parvel {

enum class CsvOutcome {
  Done,
  Cancelled,  // the dialog was cancelled or left without a file name
  Failed,     // the file could not be written or read; the designer was told
  Empty,      // the file holds no table; nothing imported, the designer was told
  NotTable,   // the file is not text, is far too large, or is not the table asked for;
              // nothing imported, the designer was told
};

// The most cells an import builds: far above any real table, well below
// what would exhaust the memory.
inline constexpr qsizetype kMaxCsvImportCells = 2'000'000;

// A further look at a file's lines before they replace the grid: empty when
// they will do, otherwise what is wrong with them.
using CsvTableCheck = std::function<QString(const QList<QStringList>& lines)>;

// The dialog both routines show.
FileRequest csvFileRequest(const QString& title = {});

// The text of a grid as written to a file.
QString gridCsvText(const CsvGrid& grid);
// The lines of a file's text, each split into its fields: lines end at CR LF,
// a bare LF or a bare CR, a line break at the very end adds no line, and the part
// after a line's last comma counts as a field only when it is not empty.
QList<QStringList> parseCsvText(const QString& text);

// File level, no dialogs: false with the reason in *error.
bool writeGridCsvFile(const CsvGrid& grid, const QString& path, QString* error);
// The grid is left as it was unless the outcome is Done.
CsvOutcome readGridCsvFile(CsvGrid& grid, const QString& path, QString* error, const CsvTableCheck& check = {});

// Ask for a file and write or read it; failures are shown through `ui` with a
// message naming the file.
CsvOutcome ExportGridCsv(const CsvGrid& grid, Interaction& ui);
CsvOutcome ImportGridCsv(CsvGrid& grid, Interaction& ui, const CsvTableCheck& check = {});

}  // namespace parvel
