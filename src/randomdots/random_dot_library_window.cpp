/*
 * Holds the state and commands behind the random-dot library window. The constructor declares the
 * controls by name, and clicked dispatches on those names. The tree lists every class with the
 * stored groups of the group table under it. A double-click on a group sets currentGroup_ and
 * loads its coordinates into the grid, and the load sets currentClass_. saveChanges writes only to
 * currentGroup_'s record, and drawSeries draws only currentClass_. Commands that need a point go
 * through startCommand, which hides the window and shows it again when the pick fails.
 */
#include "random_dot_library_window.h"

#include <chrono>
#include <cmath>

#include "common/grid/grid_csv.h"
#include "common/numbers.h"
#include "completion_prompt.h"
#include "coordinate_text.h"
#include "read_circles_in_area.h"
#include "unit_area.h"
#include "xdots_table.h"

namespace parvel {

namespace {

// These names key the controls. The dialog names its left group box kLeftGroup too, so the two
// must agree.
const QString kLeftGroup = QStringLiteral("分组框_点分布设置");
const QString kRightGroup = QStringLiteral("分组框1");
const QString kCountField = QStringLiteral("编辑框_乱点数");
// Circles drawn from stored coordinates all take this radius.
constexpr double kDrawnDotRadius = 0.5;

// How often a long generation tells that it is still working, and how often
// it lets the window paint.
constexpr std::int64_t kFirstProgressMs = 1000;
// After the first note at one second, later notes come every five seconds, and onBusy runs at most
// every 50 ms.
constexpr std::int64_t kProgressEveryMs = 5000;
constexpr std::int64_t kBusyEveryMs = 50;

// Tokens are taken in pairs, so a trailing odd token is dropped: "1 2 3" gives the single pair (1,
// 2).
std::vector<std::pair<double, double>> pairsOf(const QString& coordinates) {
  const QStringList tokens = coordinateTokens(coordinates);
  std::vector<std::pair<double, double>> pairs;
  for (qsizetype i = 0; i + 1 < tokens.size(); i += 2)
    pairs.emplace_back(numberOf(tokens[i]), numberOf(tokens[i + 1]));
  return pairs;
}

}  // namespace

// Controls are added by name; clicked compares against the same button names, so a renamed button
// must change in both places.
RandomDotLibraryWindow::RandomDotLibraryWindow(DesignContext& context)
    : DesignForm(QStringLiteral("乱点数据管理")), context_(context) {
  addGroup(kLeftGroup, QStringLiteral("网点分布设置"));
  Control grid;
  grid.name = QStringLiteral("高级表格1");
  grid.kind = ControlKind::Grid;
  grid.group = kLeftGroup;
  add(grid);
  addLabel(QStringLiteral("标签2"), QStringLiteral("网点直径：1.0"), kLeftGroup);
  addLabel(QStringLiteral("标签3"), QStringLiteral("点最小间隙：0"), kLeftGroup);
  addButton(QStringLiteral("按钮_CAD绘制"), QStringLiteral("ACAD绘制")).group = kLeftGroup;
  addLabel(QStringLiteral("标签6"),
           QStringLiteral("备注：\r\n    绘制后，可\r\n在ACAD图里调整\r\n均匀度、补齐点\r\n数等操作，再点\r\n击以下按钮..."),
           kLeftGroup);
  addButton(QStringLiteral("按钮_保存修改"), QStringLiteral("保存修改")).group = kLeftGroup;
  addButton(QStringLiteral("按钮_绘系列点"), QStringLiteral("绘系列点")).group = kLeftGroup;

  addGroup(kRightGroup, QStringLiteral("产生单位区域乱点"));
  // The count field defaults to 30 dots. countField reads it for generation, and addToDatabase
  // also uses its text as the class name.
  addEdit(kCountField, QStringLiteral("乱点数："), QStringLiteral("30"), kRightGroup);
  addEdit(QStringLiteral("编辑框_均匀度"), QStringLiteral("均匀度："), QStringLiteral("5"), kRightGroup);
  addButton(QStringLiteral("按钮_产生乱点"), QStringLiteral("产生单组乱点")).group = kRightGroup;
  addButton(QStringLiteral("按钮_加到数据库"), QStringLiteral("加入到数据库")).group = kRightGroup;
  addButton(QStringLiteral("按钮_10组到数据库"), QStringLiteral("批量产生10组\r\n并加入数据库")).group = kRightGroup;
  addLabel(QStringLiteral("标签5"),
           QStringLiteral("备注：\r\n    产生的网点布置，\r\n可在后续单组调出，重\r\n新编辑整理，并修改"),
           kRightGroup);
  addButton(QStringLiteral("按钮_取消"), QStringLiteral("返  回"));

  // Row 0 of the grid is the header; coordinates occupy rows 1 on.
  grid_.setText(0, 0, QStringLiteral("X-坐标"));
  grid_.setText(0, 1, QStringLiteral("Y-坐标"));
  grid_.setAlignment(0, 0, Qt::AlignCenter);
  grid_.setAlignment(0, 1, Qt::AlignCenter);
  fillTree();
}

void RandomDotLibraryWindow::fillTree() {
  tree_.clear();
  // Every class is listed even when no database is connected or the table cannot be opened, each
  // with the value 0.
  for (int k = 1; k <= kClassCount; ++k) tree_.push_back({groupClassName(k), 0, {}});
  if (!context_.database) return;
  records::DesignDatabase& db = *context_.database;
  // A failed open still closes the table before returning.
  if (!records::OpenTable(db, kGroupTable, context_.ui)) {
    records::CloseTable(db);
    return;
  }
  records::Recordset& rs = db.记录集;
  for (int p = kClassCount - 1; p >= 0; --p) {
    // Each class gets its own filter by its name, and only records with a non-empty group name
    // become children.
    rs.setFilter(classFilter(tree_[std::size_t(p)].text));
    rs.moveFirst();
    const int count = rs.recordCount();
    for (int i = 0; i < count; ++i) {
      const int number = rs.value(QStringLiteral("编号")).toInt();
      const QString name = rs.text(QStringLiteral("点组名"));
      if (!name.isEmpty()) tree_[std::size_t(p)].children.push_back({name, number, {}});
      rs.moveNext();
    }
  }
  // The filter is cleared before closing, so the recordset is not left narrowed to the last class.
  rs.setFilter(QString());
  records::CloseTable(db);
}

void RandomDotLibraryWindow::doubleClickTreeItem(int classIndex, int groupIndex) {
  if (classIndex < 0 || classIndex >= int(tree_.size())) return;
  const TreeItem& cls = tree_[std::size_t(classIndex)];
  // A negative group index means a class item was double-clicked.
  if (groupIndex < 0) {
    // Class items carry 0, so saveChanges then refuses until a group is loaded, while
    // currentClass_ keeps the last loaded class for drawSeries.
    currentGroup_ = cls.value;  // a class item: 0, and the class stays
    return;
  }
  if (groupIndex >= int(cls.children.size())) return;
  currentGroup_ = cls.children[std::size_t(groupIndex)].value;
  // A group whose stored number is 0 selects nothing and loads nothing.
  if (currentGroup_ != 0) loadGroup(currentGroup_);
}

// When the record is not found, coordinates stays empty and currentClass_ keeps its earlier value.
void RandomDotLibraryWindow::loadGroup(int number) {
  QString coordinates;
  if (context_.database) {
    records::DesignDatabase& db = *context_.database;
    if (records::OpenTable(db, kGroupTable, context_.ui) && db.记录集.find(groupCriteria(number))) {
      currentClass_ = db.记录集.text(QStringLiteral("点组类"));
      coordinates = db.记录集.text(QStringLiteral("坐标"));
    }
    records::CloseTable(db);
  }
  const QStringList tokens = coordinateTokens(coordinates);
  // Rows are the pairs plus the header: "1 2 3" gives 3 / 2 = 1 pair and 2 rows. An empty text
  // splits into one empty token and leaves only the header. tokens.value returns an empty string
  // past the end.
  grid_.setRowCount(int(tokens.size() / 2) + 1);
  for (int i = 1; i < grid_.rowCount(); ++i) {
    grid_.setText(i, 0, tokens.value(2 * i - 2));
    grid_.setText(i, 1, tokens.value(2 * i - 1));
  }
}

// Export, import and row edits stay enabled.
bool RandomDotLibraryWindow::gridMenuItemEnabled(GridEditItem item) const {
  // The grid holds x and y only: it gains or loses rows, never columns.
  return item != GridEditItem::InsertColumn && item != GridEditItem::DeleteColumn;
}

void RandomDotLibraryWindow::runGridMenuItem(GridEditItem item) {
  switch (item) {
    case GridEditItem::Export: ExportGridCsv(grid_, context_.ui); break;
    case GridEditItem::Import: ImportGridCsv(grid_, context_.ui); break;
    case GridEditItem::InsertRow: insertGridRow(grid_); break;
    case GridEditItem::DeleteRow: deleteGridRow(grid_); break;
    case GridEditItem::InsertColumn:
    case GridEditItem::DeleteColumn: break;
  }
}

// Fractions are cut toward zero, so "30.7" reads as 30.
int RandomDotLibraryWindow::countField() const {
  // Far beyond what any group holds, the count only needs to stay a count.
  const double n = std::trunc(numberOf(text(kCountField)));
  // A text that reads as NaN fails this comparison and becomes -1 000 000.
  if (!(n > -1e6)) return -1'000'000;
  if (!(n < 1e6)) return 1'000'000;
  return int(n);
}

void RandomDotLibraryWindow::show() {
  if (onShow) onShow();
}

// Returns false when the point pick is cancelled or no model space is available.
bool RandomDotLibraryWindow::startCommand(const QString& prompt) {
  hide();
  context_.cad.RefreshCadConnection();
  if (context_.cad.PickStartPoint(prompt) && context_.cad.modelSpace()) return true;
  // Nothing was done: the designer is back in the window.
  show();
  return false;
}

void RandomDotLibraryWindow::clicked(const QString& name) {
  if (name == QStringLiteral("按钮_产生乱点")) generateGroups(1);
  else if (name == QStringLiteral("按钮_10组到数据库")) generateGroups(10);
  else if (name == QStringLiteral("按钮_加到数据库")) addToDatabase();
  else if (name == QStringLiteral("按钮_保存修改")) saveChanges();
  else if (name == QStringLiteral("按钮_CAD绘制")) drawGrid();
  else if (name == QStringLiteral("按钮_绘系列点")) drawSeries();
  else if (name == QStringLiteral("按钮_取消")) cancel();
}

void RandomDotLibraryWindow::generateGroups(int groups) {
  hide();
  const int count = countField();
  // A copy is taken, so wrapping onPass below leaves the member generation unchanged for later
  // calls.
  DotGeneration generation = this->generation;
  if (!generation.ui) generation.ui = &context_.ui;
  // A group that the area stops taking runs for 30 s after its last dot:
  // the command line says it is still at work, and the window keeps painting.
  // Timed on the generation's own clock, so a test's clock drives these too.
  const auto now = [clock = generation.clockMs] {
    return clock ? clock()
                 : std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
  };
  // nextBusy starts at 0, so the first pass lets the window paint at once.
  std::int64_t nextNote = now() + kFirstProgressMs, nextBusy = 0;
  int group = 1;
  const auto outerPass = generation.onPass;
  // The caller's own onPass still runs first; the command-line note and the painting are added
  // after it.
  generation.onPass = [&](int placed, int asked) {
    if (outerPass) outerPass(placed, asked);
    const std::int64_t t = now();
    if (t >= nextNote) {
      nextNote = t + kProgressEveryMs;
      if (cad::Utility* utility = context_.cad.utility())
        utility->Prompt(QStringLiteral("正在产生第%1组乱点：已布%2点，目标%3点……").arg(group).arg(placed).arg(asked));
    }
    if (onBusy && t >= nextBusy) {
      nextBusy = t + kBusyEveryMs;
      onBusy();
    }
  };
  // Each group is stored as soon as it is drawn, under the class name the drawing reports.
  const bool drew = DrawRandomGroups(context_.cad, count, groups, generation, [&](const GeneratedGroup& g) {
    if (context_.database) StoreNewGroup(*context_.database, context_.ui, g.className, g.coordinates);
    if (onGroupDrawn) onGroupDrawn(g);
    // Later notes name the following group, and its first note again waits a full second.
    group = g.index + 1;
    nextNote = now() + kFirstProgressMs;
  });
  // When nothing was drawn, the designer is returned to the window without the closing question.
  if (!drew) {
    show();
    return;
  }
  AskToShowWholeDrawing(context_.cad, context_.ui);
}

void RandomDotLibraryWindow::addToDatabase() {
  if (!startCommand(QStringLiteral("请选择起始点:"))) return;
  const cad::CadPoint corner = context_.cad.startPoint();
  const CirclesInArea read = ReadCirclesInArea(context_.cad, corner);
  // Fewer circles than the count field asks for stores nothing: 29 read against a count of 30
  // gives -1, below the tolerance.
  if (double(read.selected) - double(countField()) < -kTolerance) return;
  if (context_.database)
    StoreNewGroup(*context_.database, context_.ui, QStringLiteral("Dots-") + text(kCountField),
                  CoordinateText(read.centres));
  context_.cad.ShowBanner();
  show();
}

void RandomDotLibraryWindow::saveChanges() {
  if (currentGroup_ == 0) {
    // Nothing loaded: there is no row to write the circles into.
    context_.ui.inform(QStringLiteral("请先在左侧列表中双击调出一组乱点，再保存修改。"),
                       QStringLiteral("乱点数据管理"), MessageIcon::Information);
    return;
  }
  if (!startCommand(QStringLiteral("请选择起始点:"))) return;
  const cad::CadPoint corner = context_.cad.startPoint();
  const CirclesInArea read = ReadCirclesInArea(context_.cad, corner);
  // The count comes from the text after the first '-': a class "Dots-30" requires at least 30
  // circles.
  const double classCount = numberOf(currentClass_.section(u'-', 1, 1));
  if (double(read.selected) - classCount < -kTolerance) return;

  // Shrinking to the header first drops the old rows, so a shorter reading leaves none of the
  // previous group's coordinates behind.
  grid_.setRowCount(1);
  grid_.setRowCount(int(read.centres.size()) + 1);
  for (std::size_t i = 0; i < read.centres.size(); ++i) {
    grid_.setText(int(i) + 1, 0, toText(read.centres[i].first));
    grid_.setText(int(i) + 1, 1, toText(read.centres[i].second));
  }
  if (context_.database) {
    records::DesignDatabase& db = *context_.database;
    if (records::OpenTable(db, kGroupTable, context_.ui) && db.记录集.find(groupCriteria(currentGroup_))) {
      db.记录集.setValue(QStringLiteral("坐标"), CoordinateText(read.centres));
      // A failed update is reported; the grid already shows the new circles either way.
      if (!db.记录集.update())
        context_.ui.inform(QStringLiteral("乱点数据未能存入数据库：") + db.记录集.lastError(),
                           QStringLiteral("乱点数据管理"), MessageIcon::Error);
    }
    records::CloseTable(db);
  }
  context_.cad.ShowBanner();
  show();
}

void RandomDotLibraryWindow::drawGrid() {
  if (!startCommand(QStringLiteral("请输入起始点:"))) return;
  const cad::CadPoint corner = context_.cad.startPoint();
  DrawUnitAreaOutline(context_.cad, corner);
  cad::ModelSpace* space = context_.cad.modelSpace();
  cad::Entity last;
  // Row 0 is skipped as the header; each circle is placed relative to the picked corner.
  for (int r = 1; r < grid_.rowCount(); ++r)
    last = space->AddCircle({corner.x + numberOf(grid_.text(r, 0)), corner.y + numberOf(grid_.text(r, 1)), corner.z},
                            kDrawnDotRadius);
  // Only the last circle added is updated; an empty grid updates nothing.
  if (!last.isNull()) last.Update();
  AskToShowWholeDrawing(context_.cad, context_.ui);
  show();
}

void RandomDotLibraryWindow::drawSeries() {
  // Nothing is drawn until a group has been loaded and its class is known.
  if (currentClass_.isEmpty()) return;
  if (!startCommand(QStringLiteral("请输入起始点:"))) return;
  const cad::CadPoint start = context_.cad.startPoint();
  if (context_.database) {
    records::DesignDatabase& db = *context_.database;
    if (records::OpenTable(db, kGroupTable, context_.ui)) {
      records::Recordset& rs = db.记录集;
      rs.setFilter(classFilter(currentClass_));
      // One unit area is drawn per record of the class, spaced along X: record 3 starts at start.x
      // + 2 × kGroupSpacing.
      const int n = rs.recordCount();
      for (int i = 1; i <= n; ++i) {
        const cad::CadPoint corner{start.x + (i - 1) * kGroupSpacing, start.y, start.z};
        DrawUnitAreaOutline(context_.cad, corner);
        cad::Entity last;
        for (const auto& [x, y] : pairsOf(rs.text(QStringLiteral("坐标"))))
          last = context_.cad.modelSpace()->AddCircle({corner.x + x, corner.y + y, corner.z}, kDrawnDotRadius);
        if (!last.isNull()) last.Update();
        // Moving to the next record moves to the next area's coordinates.
        rs.moveNext();
      }
      rs.setFilter(QString());
    }
    records::CloseTable(db);
  }
  // The window is not shown again here, unlike drawGrid.
  AskToShowWholeDrawing(context_.cad, context_.ui);
}

}  // namespace parvel
