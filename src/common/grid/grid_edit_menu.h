#pragma once
// GridEditMenu "表格编辑", the zone table's right-button menu: export, import,
// inserting and deleting rows and columns at the cursor. The Qt grid shows the
// entries; the row and column edits are done here on the grid model.
#include <QString>
#include <optional>
#include <vector>

#include "grid_model.h"

namespace parvel {

enum class GridEditItem { Export, Import, InsertRow, InsertColumn, DeleteRow, DeleteColumn };

struct GridEditEntry {
  QString text;                       // empty for a separator
  std::optional<GridEditItem> item;   // none for a separator
};

QString gridEditMenuCaption();
// The entries in menu order, separators included.
const std::vector<GridEditEntry>& gridEditMenuEntries();

// Row and column edits at the grid's cursor. The header row and column stay
// first: an insert at row or column 0 goes in after it, and they cannot be
// deleted. Each returns false when it changed nothing.
bool insertGridRow(GridModel& grid);
bool insertGridColumn(GridModel& grid);
bool deleteGridRow(GridModel& grid);
bool deleteGridColumn(GridModel& grid);

}  // namespace parvel
