/*
 * Wraps the laser and smart density layout windows so the batch tool can drive them headlessly and
 * registers them under the commands "laser" and "smart". DensityBatchWindow<Form> owns its
 * LayoutParams and the form built on them, then exposes the form's results through BatchWindow's
 * overrides: the zone table, the sampled target field, the placement report, the derived layout
 * values and, for some forms, a coverage map or a captured design record. The shared members are
 * written once in the template, and each member that differs by form is given per form as an
 * explicit specialization, so each window gets exactly one version.
 */
#include <charconv>
#include <cmath>

#include "batch_window.h"
#include "common/numbers.h"
#include "common/scripted_interaction.h"
#include "common/grid/grid_csv.h"
#include "layout/density/design_record_capture.h"
#include "layout/density/laser_random_layout_window.h"
#include "layout/density/smart_layout_window.h"
#include "layout/placement/field_picture.h"

namespace parvel::batch {
namespace {

// The shortest text that reads back as the same 32-bit float.
QString floatText(float value) {
  char buffer[32];
  // With no format argument std::to_chars writes the shortest decimal that reads back as the same
  // float, and 32 chars hold any float. Its length is the distance from buffer to result.ptr,
  // since no terminator is written.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

// A density window: the model keeps its own LayoutParams from creation on,
// as the program's windows share the process's array.
template <class Form>
class DensityBatchWindow : public BatchWindow {
 public:
  DesignForm& form() override { return form_; }
  DensityLayoutForm* densityForm() override { return &form_; }

  // The LayoutParams passed in is ignored: the window's own params_ are dumped, followed by the
  // values derived from the last layout.
  void dumpParams(QTextStream& out, const LayoutParams&) override {
    BatchWindow::dumpParams(out, params_);
    dumpDerived(out);
  }

  bool supportsTable() const override { return true; }

  QStringList captionGroups() const override;

  bool importTable(const QString& csvPath, DesignContext&, QString* error) override {
    // The scripted interaction answers the form's file-open prompt with csvPath, so the form's own
    // import path reads the file. When the import does not finish, the last message shown becomes
    // the error, or an empty text if none was shown.
    ScriptedInteraction ui;
    ui.openAnswers.push_back(csvPath);
    const CsvOutcome outcome = form_.importTable(ui);
    if (outcome == CsvOutcome::Done) return true;
    if (error) *error = ui.messages.empty() ? QString() : ui.messages.back().text;
    return false;
  }

  bool supportsCapture() const override;
  bool captureRecord(HeadlessSession& session, const QString& name, const QDate& today) override;

  QStringList dumpTable() const override {
    QStringList lines;
    const ZoneTable& table = form_.table();
    // Cells are joined with bare commas and are not quoted.
    for (const QStringList& row : table.texts()) lines << row.join(u',');
    return lines;
  }

  // A run that stops before placing (a quiet stop of the OK) says where it
  // ended; one whose placement drew nothing shows its warning. Either way no
  // file is written and the status is 3.
  int endWithoutDots(const std::vector<MessageRequest>& shown, QTextStream& err) override {
    // When the OK button stopped quietly, the stop reason is printed before the base class reports
    // the shown warnings and picks the status.
    if (form_.lastOkStop() != OkStop::None)
      err << okStopText(form_.lastOkStop()) << QStringLiteral("，未绘制网点，未写文件") << '\n';
    return BatchWindow::endWithoutDots(shown, err);
  }

  bool supportsTarget() const override { return true; }
  bool supportsCoverageMap() const override;
  void dumpTarget(double step, QTextStream& out) override {
    const std::optional<TargetField>& field = form_.lastTarget();
    if (!field) return;
    // The 1e-9 keeps a quotient that lands just below a whole number from losing a point to
    // rounding. For example, length 10 and step 2.5 give nx = 4, so x takes 0, 2.5, 5, 7.5 and 10,
    // and both edges are included. Step is expected to be positive.
    const long long nx = (long long)std::floor(field->length() / step + 1e-9);
    const long long ny = (long long)std::floor(field->width() / step + 1e-9);
    // Rows run over y on the outside and x on the inside, giving one x,y,value line per grid
    // point.
    for (long long j = 0; j <= ny; ++j)
      for (long long i = 0; i <= nx; ++i) {
        const double x = double(i) * step, y = double(j) * step;
        out << toText(x) << ',' << toText(y) << ',' << toText(field->value(x, y)) << '\n';
      }
  }
  bool writeCoverageMap(const QString& path, QString* error, QTextStream& err) override;
  void reportPlacement(QTextStream& err) override;

 private:
  void dumpDerived(QTextStream& out);

  // params_ is declared before form_ so that it is built first; form_ keeps a reference to it from
  // construction on.
  LayoutParams params_;
  Form form_{params_};
};

// The laser window's table group shows the coverage range in its caption.
template <>
QStringList DensityBatchWindow<LaserRandomLayoutWindow>::captionGroups() const {
  return {LaserRandomLayoutWindow::kDensityGroup};
}

template <>
QStringList DensityBatchWindow<SmartLayoutWindow>::captionGroups() const {
  return {};
}

// This generic version serves only the laser window, because the smart window has its own
// specialization below.
template <class Form>
bool DensityBatchWindow<Form>::supportsCapture() const {
  return false;
}

template <class Form>
bool DensityBatchWindow<Form>::captureRecord(HeadlessSession&, const QString&, const QDate&) {
  return false;
}

template <>
bool DensityBatchWindow<SmartLayoutWindow>::supportsCapture() const {
  return true;
}

template <>
bool DensityBatchWindow<SmartLayoutWindow>::captureRecord(HeadlessSession& session, const QString& name,
                                                          const QDate& today) {
  // The record name is queued as the answer to the capture's input prompt, and the message count
  // marks where this capture's messages begin.
  session.ui.inputAnswers.push_back(name);
  const std::size_t before = session.ui.messages.size();
  // The hook captures session by reference and today by value. It is cleared right after the click
  // so that it never outlives this call's session.
  form_.captureDesignRecord = [&session, today](SmartLayoutWindow& window) {
    CaptureDesignRecord(window, session.database, session.ui, today);
  };
  form_.click(SmartLayoutWindow::kCapture);
  form_.captureDesignRecord = nullptr;
  // Only messages added by this capture are searched. Success is the database-completion message,
  // and any other outcome returns false.
  for (std::size_t i = before; i < session.ui.messages.size(); ++i)
    if (session.ui.messages[i].text == QStringLiteral("网点参数写入数据库完毕!")) return true;
  return false;
}

template <>
bool DensityBatchWindow<LaserRandomLayoutWindow>::supportsCoverageMap() const {
  return true;
}

template <>
bool DensityBatchWindow<SmartLayoutWindow>::supportsCoverageMap() const {
  return false;
}

template <>
bool DensityBatchWindow<LaserRandomLayoutWindow>::writeCoverageMap(const QString& path, QString* error,
                                                                  QTextStream& err) {
  // Both the target field and the coverage check from the last placement are needed. Without them
  // no file is written.
  if (!form_.lastTarget() || !form_.lastCheck()) {
    if (error) *error = QStringLiteral("没有布点结果");
    return false;
  }
  const QImage picture = coverageMapPicture(*form_.lastTarget(), *form_.lastCheck());
  if (!picture.save(path, "PNG")) {
    if (error) *error = QStringLiteral("图片不能写入");
    return false;
  }
  const ValueRange range = coverageMapRange(*form_.lastTarget(), *form_.lastCheck());
  // The caption gives the check's window grid as columns×rows and the colour scale range with one
  // decimal.
  err << QStringLiteral("覆盖率图：左为目标，右为实际（%1×%2个窗口），色标%3%至%4%")
             .arg(form_.lastCheck()->columns)
             .arg(form_.lastCheck()->rows)
             .arg(toFixed(range.low, 1), toFixed(range.high, 1))
      << '\n';
  return true;
}

template <>
bool DensityBatchWindow<SmartLayoutWindow>::writeCoverageMap(const QString&, QString*, QTextStream&) {
  return false;
}

template <>
void DensityBatchWindow<LaserRandomLayoutWindow>::reportPlacement(QTextStream& err) {
  const std::optional<CoverageCheck>& check = form_.lastCheck();
  if (!check) return;
  // Prints the dot count, the worst window's coverage deviation, the number of windows within
  // tolerance out of all windows, and the achieved against target coverage of the whole zone.
  err << QStringLiteral("网点数=%1").arg(form_.lastDotCount()) << '\n'
      << QStringLiteral("最差窗口覆盖率偏差=%1").arg(toFixed(check->worstError, 3)) << '\n'
      << QStringLiteral("合格窗口=%1/%2").arg(check->windowsWithin).arg(check->windows.size()) << '\n'
      << QStringLiteral("全区覆盖率=%1（目标%2）").arg(toFixed(check->zoneAchieved, 3), toFixed(check->zoneTarget, 3))
      << '\n';
}

template <>
void DensityBatchWindow<SmartLayoutWindow>::reportPlacement(QTextStream& err) {
  // A run that placed no dots prints no count.
  if (form_.lastDotCount() > 0) err << QStringLiteral("网点数=%1").arg(form_.lastDotCount()) << '\n';
}

template <>
void DensityBatchWindow<LaserRandomLayoutWindow>::dumpDerived(QTextStream& out) {
  const std::optional<LaserLayoutSpec>& laserLayout = form_.lastSpec();
  if (!laserLayout) return;
  // Float fields go through floatText so they round-trip exactly. transition and coefficient2 are
  // streamed as they are.
  out << "near_coverage=" << floatText(laserLayout->nearCoverage) << '\n'
      << "far_coverage=" << floatText(laserLayout->farCoverage) << '\n'
      << "transition=" << laserLayout->transition << '\n'
      << "coefficient1=" << floatText(laserLayout->coefficient1) << '\n'
      << "coefficient2=" << laserLayout->coefficient2 << '\n'
      << "coefficient3=" << floatText(laserLayout->coefficient3) << '\n'
      << "dot_radius=" << floatText(laserLayout->dotRadius) << '\n'
      << "length_x=" << floatText(laserLayout->lengthX) << '\n'
      << "width_y=" << floatText(laserLayout->widthY) << '\n';
}

template <>
void DensityBatchWindow<SmartLayoutWindow>::dumpDerived(QTextStream& out) {
  const std::optional<SmartPlacementInput>& in = form_.lastPlacement();
  if (!in) return;
  // With 17 significant digits each start coordinate double reads back unchanged.
  out << "start_x=" << QString::number(in->start.x, 'g', 17) << '\n'
      << "start_y=" << QString::number(in->start.y, 'g', 17) << '\n'
      << "start_z=" << QString::number(in->start.z, 'g', 17) << '\n'
      << "pitch_x1=" << floatText(in->pitchX1) << '\n'
      << "pitch_x2=" << floatText(in->pitchX2) << '\n'
      << "pitch_y1=" << floatText(in->pitchY1) << '\n'
      << "pitch_y2=" << floatText(in->pitchY2) << '\n'
      << "initial_radius=" << floatText(in->initialRadius) << '\n'
      << "final_radius=" << floatText(in->finalRadius) << '\n'
      << "length=" << floatText(in->length) << '\n'
      << "width=" << floatText(in->width) << '\n';
}

}  // namespace

// Each factory builds a fresh window with its own parameters every time it is called.
std::vector<BatchCommand> densityCommands() {
  return {
      {QStringLiteral("laser"),
       [] { return std::make_unique<DensityBatchWindow<LaserRandomLayoutWindow>>(); }},
      {QStringLiteral("smart"), [] { return std::make_unique<DensityBatchWindow<SmartLayoutWindow>>(); }},
  };
}

}  // namespace parvel::batch
