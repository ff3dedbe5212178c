/*
 * Builds the design manager's form as a model without widgets. The constructor adds every control
 * at its design-time place. create loads the "Mdots" table into the records grid and sets the
 * summary panel to the current month so far. layout recomputes the places each time resized or
 * splitterDragged sets a new wanted records height. place is where layout writes geometry, and it
 * reports each real change through changed. Clicks and menu items go to the records grid, the
 * summary panel, or CSV export and printing, which first refuse a grid that gridIsEmpty judges
 * empty. Each window callback is called only when set.
 */
#include "design_manager_window.h"

namespace parvel::records {

QString summaryMenuCaption() { return QStringLiteral("表格2右键菜单"); }

// The list is built once and shared by every caller. An entry without an item stands for a
// separator, which showSummaryMenu draws between the delete entry and the export entries.
const std::vector<SummaryMenuEntry>& summaryMenuEntries() {
  static const std::vector<SummaryMenuEntry> entries = {
      {QStringLiteral("删除本条记录"), SummaryMenuItem::DeleteRecord},
      {{}, std::nullopt},
      {QStringLiteral("导出表格"), SummaryMenuItem::Export},
      {QStringLiteral("打印表格"), SummaryMenuItem::Print},
  };
  return entries;
}

DesignManagerWindow::DesignManagerWindow(DesignDatabase& db, Interaction& ui)
    : FormModel(QStringLiteral("网点设计管理")), db_(db), ui_(ui) {
  // placed sets the geometry and returns the same control, so a call can go on to set other fields
  // such as visible.
  auto placed = [](Control& c, int x, int y, int w, int h) -> Control& {
    c.geometry = QRect(x, y, w, h);
    return c;
  };
  placed(addLabel(QStringLiteral("标签1"), QStringLiteral("   网点数据录入")), 0, 0, 620, 33);
  placed(addPicture(QStringLiteral("图片框1"), {}), 9, 7, 20, 20);
  placed(addButton(kQueryButton, QStringLiteral("数据查寻")), 192, 1, 88, 32);
  // The grids and the splitter have no add helper, so each is built as a plain Control with its
  // name and kind and then added.
  Control grid1;
  grid1.name = kRecordsGrid;
  grid1.kind = ControlKind::Grid;
  placed(add(grid1), 0, 34, 621, 224);
  placed(addButton(QStringLiteral("按钮_添加记录"), QStringLiteral("添加记录")), 8, 264, 86, 28);
  placed(addButton(QStringLiteral("按钮_插入记录"), QStringLiteral("插入记录")), 108, 264, 86, 28);
  placed(addButton(QStringLiteral("按钮_删除记录"), QStringLiteral("删除记录")), 208, 264, 86, 28);
  placed(addButton(QStringLiteral("按钮_保存数据"), QStringLiteral("保存数据 ")), 308, 264, 86, 28);
  // Hidden buttons still get a place, and layout moves them along with the visible ones in their
  // row.
  placed(addButton(QStringLiteral("按钮_生成网点"), QStringLiteral("生成网点")), 472, 264, 104, 28).visible = false;
  Control splitter;
  splitter.name = kSplitter;
  splitter.kind = ControlKind::Picture;
  placed(add(splitter), 0, 296, 622, 8);
  placed(addLabel(QStringLiteral("标签2"), QStringLiteral("   数据分类汇总")), 0, 304, 624, 33);
  placed(addPicture(QStringLiteral("图片框2"), {}), 10, 311, 20, 20);
  placed(addLabel(QStringLiteral("标签5"), QStringLiteral("自")), 211, 314, 20, 16);
  placed(addEdit(kStartDate, {}, {}), 233, 312, 110, 20);
  placed(addLabel(QStringLiteral("标签4"), QStringLiteral("至")), 356, 314, 20, 16);
  placed(addEdit(kEndDate, {}, {}), 379, 312, 110, 20);
  placed(addCombo(kProducts, {}, {SummaryPanel::kAllProducts}, 0), 497, 312, 110, 20);
  Control grid2;
  grid2.name = kSummaryGrid;
  grid2.kind = ControlKind::Grid;
  placed(add(grid2), 0, 336, 621, 24);
  placed(addButton(QStringLiteral("按钮_导出表格"), QStringLiteral("导出表格")), 8, 368, 86, 28);
  placed(addButton(QStringLiteral("按钮_打印表格"), QStringLiteral("打印表格")), 108, 368, 86, 28);
  placed(addButton(QStringLiteral("按钮_导出工资条"), QStringLiteral("导出工资条")), 208, 368, 86, 28).visible = false;
  placed(addButton(QStringLiteral("按钮_打印工资条"), QStringLiteral("打印工资条")), 308, 368, 86, 28).visible = false;
  placed(addButton(QStringLiteral("按钮_对帐管理"), QStringLiteral("对帐管理")), 445, 368, 86, 28).visible = false;
  // The design size stays until create calls resized. The constructor runs no layout, so
  // wantedHeight_ is still 0 here.
  size_ = QSize(621, 456);
}

void DesignManagerWindow::create(const QDateTime& now) {
  // today always returns the day of `now`, captured once, rather than reading the clock on each
  // call.
  records_.today = [day = now.date()] { return day; };
  records_.LoadTableIntoGrid(db_, QStringLiteral("Mdots"), ui_);
  records_.applyCreationRules();
  // The summary range runs from midnight on the 1st of the current month up to `now`. For example,
  // the 15th at 14:05 gives the 1st at 00:00 through the 15th at 14:05.
  const QDateTime start(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
  summary_.setDates(start, now);
  summary_.BuildSummary(SummaryPanel::kAllProducts);
  summary_.RefillGroupList();
  summary_.selectProductSilently(0);
  // This lays out the controls for 612 by 450, so the records grid gets 450 * 2 / 5 = 180 pixels,
  // and it puts the records cursor on the last row.
  resized(612, 450);
}

// Skipping an equal geometry keeps changed from firing for controls that a layout pass leaves
// where they were.
void DesignManagerWindow::place(const QString& name, const QRect& geometry) {
  Control& c = mutableControl(name);
  if (c.geometry == geometry) return;
  c.geometry = geometry;
  changed(name);
}

void DesignManagerWindow::resized(int width, int height) {
  size_ = QSize(width, height);
  // The records grid takes two fifths of the height, with integer division: 450 gives 180.
  wantedHeight_ = height * 2 / 5;
  layout();
  // After every resize, the records cursor moves to the first column of the last row.
  records_.moveCursor(records_.lastRow(), 0);
}

void DesignManagerWindow::splitterDragged(int oldTop, int newTop) {
  // The records grid grows or shrinks by the distance the splitter moved. For example, a 180-high
  // grid with the splitter dragged from 250 to 210 becomes 140 high. No lower bound is applied
  // here.
  wantedHeight_ = at(kRecordsGrid).height() + newTop - oldTop;
  layout();
}

void DesignManagerWindow::layout() {
  const int W = size_.width();
  const int H = size_.height();
  // Below the minimum size no control moves and onLayout is not called. wantedHeight_ is already
  // set and is used on the next pass that fits.
  if (H < kMinimumHeight || W < kMinimumWidth) return;
  // moveTo changes only the parts of a control's current geometry that are given. Parts left unset
  // keep their values.
  auto moveTo = [&](const QString& name, std::optional<int> left, std::optional<int> top,
                    std::optional<int> width = {}, std::optional<int> height = {}) {
    QRect g = at(name);
    if (left) g.moveLeft(*left);
    if (top) g.moveTop(*top);
    if (width) g.setWidth(*width);
    if (height) g.setHeight(*height);
    place(name, g);
  };
  moveTo(QStringLiteral("标签1"), {}, {}, W - 1);
  moveTo(kRecordsGrid, {}, {}, W, wantedHeight_);
  // The order matters because each row is placed from the one above it: the button row sits 4
  // below the records grid, the splitter 4 below the buttons, and band 2 one pixel below the
  // splitter.
  const int y = at(kRecordsGrid).top() + at(kRecordsGrid).height() + 4;
  for (const char* b : {"按钮_添加记录", "按钮_插入记录", "按钮_删除记录", "按钮_保存数据", "按钮_生成网点"})
    moveTo(QString::fromUtf8(b), {}, y);
  // After the row move, the generate button is pinned 170 from the right edge.
  moveTo(QStringLiteral("按钮_生成网点"), W - 170, {});
  const QRect add = at(QStringLiteral("按钮_添加记录"));
  moveTo(kSplitter, {}, add.top() + add.height() + 4, W + 1);
  const QRect splitter = at(kSplitter);
  moveTo(QStringLiteral("标签2"), {}, splitter.top() + splitter.height() + 1, W - 1);
  const int band = at(QStringLiteral("标签2")).top();
  moveTo(QStringLiteral("图片框2"), {}, band + 7);
  moveTo(QStringLiteral("标签4"), {}, band + 10);
  moveTo(QStringLiteral("标签5"), {}, band + 10);
  for (const QString& name : {kStartDate, kEndDate, kProducts}) moveTo(name, {}, band + 8);
  // The summary grid starts one pixel under band 2. Its height is set only once the bottom button
  // row has its place.
  moveTo(kSummaryGrid, {}, band + at(QStringLiteral("标签2")).height() + 1, W);
  for (const char* b : {"按钮_导出表格", "按钮_打印表格", "按钮_导出工资条", "按钮_打印工资条", "按钮_对帐管理"})
    moveTo(QString::fromUtf8(b), {}, H - 60);
  moveTo(QStringLiteral("按钮_对帐管理"), W - 120, {});
  const int summaryTop = at(kSummaryGrid).top();
  // The summary grid fills the space down to 4 above the bottom buttons. For H 450 and a 180
  // records grid: buttons at 218, splitter at 250, band 2 at 259, summary top at 293, bottom
  // buttons at 390, so the height is 390 - 293 - 4 = 93.
  moveTo(kSummaryGrid, {}, {}, {}, at(QStringLiteral("按钮_导出表格")).top() - summaryTop - 4);
  moveTo(QStringLiteral("按钮_打印表格"), at(QStringLiteral("按钮_对帐管理")).left(), {});
  // The print button lines up with the hidden reconciliation button at W - 120, and export sits
  // 100 to its left. A width of 612 gives 492 and 392.
  moveTo(QStringLiteral("按钮_导出表格"), at(QStringLiteral("按钮_打印表格")).left() - 100, {});
  // This is called once per full pass, even when place found nothing to change.
  if (onLayout) onLayout();
}

// Row 1 is taken as the first record. A grid holding only the "合计" total row also counts as empty.
bool DesignManagerWindow::gridIsEmpty(const GridModel& grid) {
  const QString first = grid.text(1, 0);
  return first.isEmpty() || first == u"合计";
}

// The warning is shown here, and true tells the caller to return without exporting or printing.
bool DesignManagerWindow::refuseEmpty(const GridModel& grid) {
  if (!gridIsEmpty(grid)) return false;
  ui_.inform(QStringLiteral("表格中无内容！"), {}, MessageIcon::Warning);
  return true;
}

CsvOutcome DesignManagerWindow::exportRecords() {
  if (refuseEmpty(records_.grid())) return CsvOutcome::Empty;
  return ExportGridCsv(records_.grid(), ui_);
}

// Import makes none of the emptiness checks that the exports make.
CsvOutcome DesignManagerWindow::importRecords() { return ImportGridCsv(records_.grid(), ui_); }

CsvOutcome DesignManagerWindow::exportSummary() {
  if (refuseEmpty(summary_.grid())) return CsvOutcome::Empty;
  return ExportGridCsv(summary_.grid(), ui_);
}

void DesignManagerWindow::printSummary() {
  if (refuseEmpty(summary_.grid())) return;
  // When onPrint is unset, nothing happens after the emptiness check.
  if (onPrint) onPrint(summary_.grid());
}

void DesignManagerWindow::recordsMenu(RecordsMenuItem item) {
  switch (item) {
    case RecordsMenuItem::Add: records_.addRecord(); break;
    case RecordsMenuItem::Insert: records_.insertRecord(); break;
    case RecordsMenuItem::Delete: records_.deleteRecord(); break;
    case RecordsMenuItem::Copy: records_.copyRecords(); break;
    case RecordsMenuItem::Paste: records_.pasteRecords(); break;
    case RecordsMenuItem::Save: records_.saveRecords(db_, ui_); break;
    case RecordsMenuItem::Export: exportRecords(); break;
    case RecordsMenuItem::Import: importRecords(); break;
    case RecordsMenuItem::ExportOrder:
    case RecordsMenuItem::PrintOrder: break;  // no action
  }
}

void DesignManagerWindow::summaryMenu(SummaryMenuItem item) {
  switch (item) {
    case SummaryMenuItem::DeleteRecord: summary_.deleteCursorRow(); break;
    case SummaryMenuItem::Export: exportSummary(); break;
    case SummaryMenuItem::Print: printSummary(); break;
  }
}

// Names without a branch, including the hidden buttons, do nothing.
void DesignManagerWindow::clicked(const QString& name) {
  if (name == kQueryButton) {
    // Stay-on-top is lifted only while onOpenQuery runs. The dialog's onOpenQuery runs the query
    // modally, so the window is on top again once the query closes.
    if (onStayOnTop) onStayOnTop(false);
    if (onOpenQuery) onOpenQuery();
    if (onStayOnTop) onStayOnTop(true);
  } else if (name == u"按钮_添加记录") {
    records_.addRecord();
  } else if (name == u"按钮_插入记录") {
    records_.insertRecord();
  } else if (name == u"按钮_删除记录") {
    records_.deleteRecord();
  } else if (name == u"按钮_保存数据") {
    records_.saveRecords(db_, ui_);
  } else if (name == u"按钮_导出表格") {
    exportSummary();
  } else if (name == u"按钮_打印表格") {
    printSummary();
  }
}

}  // namespace parvel::records
