/*
 * Shared model behind the laser and smart density layout windows. An edit to a field reaches
 * rebuildForField, which refills the 11 LayoutParams slots from the shape, LED and zone fields and
 * rebuilds the zone table. importTable runs the other way: it reads the table from CSV and writes
 * the fields back from it. It sets tableLoading_ so that rebuildForField does nothing until a
 * left-button release over one of the four table fields clears the flag. pickStart and finishOk
 * bracket an OK command, and lastOkStop_ records where it stopped, which okStopText turns into a
 * message.
 */
#include "density_layout_form.h"

#include <cmath>

#include "common/numbers.h"
#include "layout/design_run.h"

namespace parvel {
namespace {

// Both arrays are indexed by the shape combo's selection (0 circle, 1 ellipse, 2 rectangle, 3
// polygon), and the switch in refillParams relies on the same order.
const QString kShapeGroup[4] = {QStringLiteral("分组框_圆形参数"), QStringLiteral("分组框_椭圆形参数"),
                                QStringLiteral("分组框_矩形参数"),
                                QStringLiteral("分组框_正多边形参数")};
const QString kShapePicture[4] = {QStringLiteral("circle"), QStringLiteral("ellipse"),
                                  QStringLiteral("rectangle"), QStringLiteral("polygon")};
const QString kPictureGroup = QStringLiteral("分组框_参数说明");
// A left-button release over any of these fields ends the table-loading hold that importTable
// sets.
const QString kTableLoadingFields[4] = {DensityLayoutForm::kLedCount, DensityLayoutForm::kLedPitch,
                                        DensityLayoutForm::kLength, DensityLayoutForm::kWidth};

// Places of the shape fields inside their group: caption to the left.
QRect fieldPlace(int row) { return QRect(96, 26 + 30 * row, 50, 22); }

}  // namespace

QString okStopText(OkStop stop) {
  switch (stop) {
    case OkStop::None: return QStringLiteral("确定命令已执行完毕");
    case OkStop::PickCancelled: return QStringLiteral("确定命令停止于拾取起始点：输入被取消");
    case OkStop::StartAtOrigin: return QStringLiteral("确定命令停止于拾取起始点之后：起始点为原点(0,0,0)");
    case OkStop::MissingValues:
      return QStringLiteral("确定命令停止于读取表格之后：区域宽度、长度或表格中的网点数值为空或为0");
  }
  // Reached only for a value outside the enum, which gives an empty message.
  return {};
}

DensityLayoutForm::DensityLayoutForm(const QString& caption, LayoutParams& params,
                                     ZoneTableKind kind)
    : DesignForm(caption), params_(params), kind_(kind) {
  // Four columns side by side in the window's grid.
  for (int c = 0; c < table_.columnCount(); ++c) table_.setColumnWidth(c, 56);
}

void DensityLayoutForm::addShapeControls(const QString& diameterLabel, const QString& finalDefault) {
  // All four groups share one place; applyShapeRule shows only the selected one.
  const QRect shapePlace(8, 64, 304, 152);
  for (int i = 0; i < 4; ++i) {
    const QString caption = kShapeGroup[i].mid(4);  // the caption without "分组框_"
    addGroup(kShapeGroup[i], caption).geometry = shapePlace;
  }
  addEdit(kDiameter1, diameterLabel, QStringLiteral("0.05"), kShapeGroup[0]).geometry = fieldPlace(0);
  // The final diameter stays hidden, yet refillParams still reads it for slots 3 and 4 of the
  // circle.
  Control& final = addEdit(kDiameter2, QStringLiteral("最终点直径"), finalDefault, kShapeGroup[0]);
  final.geometry = fieldPlace(1);
  final.visible = false;
  addLabel(QStringLiteral("标签3"),
           QStringLiteral("1.从左到右进行绘制\r\n\r\n2.初始点常指最小点\r\n\r\n3.最终点常指最大点"),
           kShapeGroup[0])
      .geometry = QRect(10, 54, 136, 90);

  const QStringList ellipse = {"初始X轴长度", "初始Y轴长度", "最终X轴长度", "最终Y轴高度"};
  const QStringList rectangle = {"初始X长度", "初始Y长度", "最终X长度", "最终Y高度"};
  const QStringList polygon = {"初始对角线长度", "最终对角线长度", "正多边形边数", "中心到顶点角度"};
  const QStringList polygonDefaults = {"0.06", "0.06", "5", "45"};
  for (int i = 0; i < 4; ++i) {
    Control& c = addEdit(QStringLiteral("编辑框_椭圆%1").arg(i + 1), ellipse[i],
                         QStringLiteral("0.06"), kShapeGroup[1]);
    c.geometry = fieldPlace(i);
    // Only the two initial fields are editable here; the final ones show their defaults.
    c.enabled = i < 2;
  }
  for (int i = 0; i < 4; ++i) {
    Control& c = addEdit(QStringLiteral("编辑框_矩形%1").arg(i + 1), rectangle[i],
                         QStringLiteral("0.06"), kShapeGroup[2]);
    c.geometry = fieldPlace(i);
    c.enabled = i < 2;
  }
  for (int i = 0; i < 4; ++i) {
    Control& c = addEdit(QStringLiteral("编辑框_多边形%1").arg(i + 1), polygon[i],
                         polygonDefaults[i], kShapeGroup[3]);
    c.geometry = fieldPlace(i);
    // Every polygon field except the final diagonal is editable.
    c.enabled = i != 1;
  }
  // Drawn over the right half of the shape groups.
  addGroup(kPictureGroup, QStringLiteral("参数说明")).geometry = QRect(160, 64, 152, 152);
  // The picture starts with the circle sketch until applyShapeRule changes it.
  addPicture(kPicture, kShapePicture[0], kPictureGroup).geometry = QRect(12, 22, 128, 122);
}

void DensityLayoutForm::addTableControl(const QString& group) {
  Control c;
  c.name = kTable;
  c.kind = ControlKind::Grid;
  c.group = group;
  add(std::move(c));
}

void DensityLayoutForm::applyShapeRule() {
  // A selection outside 0–3 hides all four groups and leaves the picture as it was.
  const int shape = selected(kShape);
  for (int i = 0; i < 4; ++i) setVisible(kShapeGroup[i], i == shape);
  if (shape >= 0 && shape < 4) setTextSilently(kPicture, kShapePicture[shape]);
}

void DensityLayoutForm::refillParams() {
  // Slots are addressed 1 to 11 below.
  params_.create(11);
  auto n = [this](const QString& name) { return double(numberOfF(text(name))); };
  QString sizes[4];
  // Chooses the fields for slots 1–4. Ellipse and rectangle take their four fields in order. The
  // polygon repeats the initial diagonal in slots 1–2 and the final one in slots 3–4. The circle
  // and any other selection do the same with the two diameters.
  switch (selected(kShape)) {
    case 1:
      for (int i = 0; i < 4; ++i) sizes[i] = QStringLiteral("编辑框_椭圆%1").arg(i + 1);
      break;
    case 2:
      for (int i = 0; i < 4; ++i) sizes[i] = QStringLiteral("编辑框_矩形%1").arg(i + 1);
      break;
    case 3:
      sizes[0] = sizes[1] = QStringLiteral("编辑框_多边形1");
      sizes[2] = sizes[3] = QStringLiteral("编辑框_多边形2");
      break;
    default:
      sizes[0] = sizes[1] = kDiameter1;
      sizes[2] = sizes[3] = kDiameter2;
      break;
  }
  for (int i = 0; i < 4; ++i) params_[i + 1] = n(sizes[i]);
  params_[5] = n(slotField(5));
  params_[6] = n(slotField(6));
  params_[7] = n(kLedCount);
  params_[8] = n(kLedPitch);
  const bool twoSided = checked(kTwoSided);
  // A two-sided light source halves the length: 300 becomes 150. Slot 11 carries the same choice
  // as 1 or 0.
  params_[9] = twoSided ? double(numberOfF(text(kLength)) / 2.0f) : n(kLength);
  params_[10] = n(kWidth);
  params_[11] = twoSided ? 1.0 : 0.0;
}

void DensityLayoutForm::rebuildTable() { BuildZoneTable(table_, kind_, params_); }

void DensityLayoutForm::rebuildForField(const QString& name) {
  // No rebuild happens while the LED count is not above 0 or an import holds the table. Only an
  // edit of the pitch itself also needs a pitch above 0.
  if (!isAbove(numberOfF(text(kLedCount)), 0.0) || tableLoading_) return;
  if (name == kLedPitch && !isAbove(numberOfF(text(kLedPitch)), 0.0)) return;
  refillParams();
  rebuildTable();
}

// Releases over other fields leave the hold in place.
void DensityLayoutForm::mouseReleased(const QString& name) {
  for (const QString& field : kTableLoadingFields)
    if (name == field) tableLoading_ = false;
}

void DensityLayoutForm::gridEdit(GridEditItem item, Interaction& ui) {
  switch (item) {
    case GridEditItem::Export: exportTable(ui); break;
    case GridEditItem::Import: importTable(ui); break;
    case GridEditItem::InsertRow: insertGridRow(table_); break;
    case GridEditItem::InsertColumn: insertGridColumn(table_); break;
    case GridEditItem::DeleteRow: deleteGridRow(table_); break;
    case GridEditItem::DeleteColumn: deleteGridColumn(table_); break;
  }
}

CsvOutcome DensityLayoutForm::exportTable(Interaction& ui) {
  // The lift covers the warning below as well as the file dialogs.
  StayOnTopLift lift(*this);
  // An empty cell (1,1) counts as an empty table, and nothing is written.
  if (table_.text(1, 1).isEmpty()) {
    ui.inform(QStringLiteral("表格中无内容或有数据未填写完整！"), caption(), MessageIcon::Warning);
    return CsvOutcome::Cancelled;
  }
  return ExportGridCsv(table_, ui);
}

namespace {

// A zone table's first line holds the X positions of its columns after the
// corner cell; a file without them is some other table.
QString zoneTableHeaderProblem(const QList<QStringList>& lines) {
  // Column 0, the corner cell, is skipped and empty fields are ignored. ",0,10,20" passes with
  // three numbers; ",a" fails at field 2.
  const QStringList& head = lines.first();
  int numbers = 0;
  for (qsizetype c = 1; c < head.size(); ++c) {
    const QString field = head[c].trimmed();
    if (field.isEmpty()) continue;
    bool ok = false;
    field.toDouble(&ok);
    // c + 1 gives a one-based field number for the message, and the field's text is cut to 20
    // characters.
    if (!ok) return QStringLiteral("第一行应是区域表的表头（一行数字），第 %1 个字段“%2”不是数字").arg(c + 1).arg(field.left(20));
    ++numbers;
  }
  return numbers > 0 ? QString() : QStringLiteral("第一行应是区域表的表头（一行数字），其中没有数字");
}

}  // namespace

CsvOutcome DensityLayoutForm::importTable(Interaction& ui) {
  CsvOutcome outcome;
  {
    // The scope ends before the fields are written, so stay-on-top is restored even when the
    // import fails.
    StayOnTopLift lift(*this);
    outcome = ImportGridCsv(table_, ui, zoneTableHeaderProblem);
  }
  // The fields follow the table even when nothing was read.
  shadeZoneTableHeaders(table_);
  // Set before the setText calls below, so rebuildForField ignores them and the table just read is
  // not rebuilt from the fields.
  tableLoading_ = true;
  const int rows = table_.rowCount();
  // Two header rows come first, then two rows per LED. Ten rows give 4 LEDs; nine rows give
  // floor(3.5) = 3.
  const int leds = int(std::floor((rows - 2) / 2.0));
  setText(kLedCount, QString::number(leds));
  if (isAbove(leds, 1.0)) {
    // With at least two LEDs, the pitch is the difference between column 0 of rows 2 and 4, the
    // first two LED rows.
    const float pitch = numberOfF(table_.text(2, 0)) - numberOfF(table_.text(4, 0));
    setText(kLedPitch, toFixed(double(pitch), 2));
  } else {
    setText(kLedPitch, QStringLiteral(" 0"));
  }
  importedDiameter();
  // The length comes from the last column of the header row and the width from column 0 of row 1.
  importedLength(table_.text(0, table_.columnCount() - 1));
  setText(kWidth, table_.text(1, 0));
  importFinished();
  return outcome;
}

void DensityLayoutForm::setTextColour(const QString& name, const QColor& colour) {
  // Skips an unchanged colour, so no change notice goes out. Names never set read as an invalid
  // colour through textColour.
  if (textColours_.value(name) == colour) return;
  textColours_.insert(name, colour);
  changed(name);
}

void DensityLayoutForm::setGroupCaption(const QString& group, const QString& caption) {
  setLabel(group, caption);
  setTextSilently(group, caption);
}

bool DensityLayoutForm::pickStart(DesignContext& context) {
  hide();
  // Cleared first, so a point from an earlier command cannot be taken for this pick.
  context.cad.clearStartPoint();
  context.cad.RefreshCadConnection();
  if (!context.cad.PickStartPoint(QStringLiteral("请输入起始点:"))) {
    lastOkStop_ = OkStop::PickCancelled;
    return false;
  }
  const cad::CadPoint& p = context.cad.startPoint();
  // A start point at the origin is treated as not picked.
  if (isZero(p.x) && isZero(p.y) && isZero(p.z)) {
    lastOkStop_ = OkStop::StartAtOrigin;
    return false;
  }
  return true;
}

PlacementProgress DensityLayoutForm::progressBetween(double from, double to, bool cancellable, bool* cancelled) {
  // Without onProgress the step gets an empty PlacementProgress.
  if (!onProgress) return {};
  // Maps the step's share onto [from, to]: from 0.2 and to 0.6 with done 0.5 reports 0.4.
  return [this, from, to, cancellable, cancelled](double done) {
    const bool goOn = onProgress(from + (to - from) * done, cancellable);
    if (!goOn && cancellable && cancelled) *cancelled = true;
    // A step that cannot be cancelled always goes on, even when onProgress returns false.
    return goOn || !cancellable;
  };
}

void DensityLayoutForm::finishOk(DesignContext& context, std::size_t entitiesBefore, const QString& whyNoDot,
                                 const QString& report) {
  lastOkStop_ = OkStop::None;
  // Reporting 1 closes the progress display before the completion question.
  if (onProgress) onProgress(1.0, false);
  // Counted before finishDesignRun, so only entities added since entitiesBefore decide whether the
  // report is shown.
  const bool drew = drawingEntityCount(context.cad) > entitiesBefore;
  finishDesignRun(context, entitiesBefore, whyNoDot);
  if (drew && !report.isEmpty())
    if (cad::Utility* utility = context.cad.utility()) utility->Prompt(report);
}

}  // namespace parvel
