/*
 * Drives the prediction window. The constructor builds the map label, the figures and note labels,
 * the three optics fields, the readings field and three buttons, and sends optics edits to a 150
 * ms single-shot timer that calls refresh. refresh reads the optics from the fields, drops any
 * earlier tuning and predicts the form's current table. optimise runs refresh, then tuneTable, and
 * keeps the tuning so showMaps draws the original and tuned maps side by side. accept copies the
 * tuned texts into the form's table, and calibrate fits extraction and absorption to the typed
 * readings and writes them back into their fields.
 */
#include "luminance_view.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QRegularExpression>
#include <QProgressDialog>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "luminance/calibration.h"
#include "luminance/luminance_picture.h"

namespace parvel {
namespace {

// Pixels along the zone's longer side for a single map; with a tuning each of the two maps gets
// half, so the picture stays about as wide.
constexpr int kMapSide = 320;

// Uniformity is a fraction: 0.873 is shown as 87.3% with one decimal.
QString percent(double v) { return toFixed(v * 100, 1) + u'%'; }

QString figuresOf(const Uniformity& u) {
  return QStringLiteral("九点均匀度 %1　十三点 %2　全图 %3")
      .arg(percent(u.ninePoint), percent(u.thirteenPoint), percent(u.map));
}

// Width is capped at 90 pixels so the form rows stay narrow; the caller puts the field into a
// layout.
QLineEdit* numberField(const QString& name, const QString& text, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setMaximumWidth(90);
  return edit;
}

}  // namespace

// Qt::Tool makes this a tool window over its parent. The optics fields start from optics_'s
// default values, so they show the model's defaults until they are edited.
LuminanceView::LuminanceView(DensityLayoutForm& form, QWidget* parent) : QWidget(parent, Qt::Tool), form_(form) {
  setWindowTitle(QStringLiteral("亮度预测"));
  setObjectName(QStringLiteral("预测"));
  auto* layout = new QVBoxLayout(this);
  map_ = new QLabel(this);
  map_->setObjectName(QStringLiteral("图片框_预测亮度"));
  map_->setMinimumSize(kMapSide, kMapSide / 2);
  map_->setAlignment(Qt::AlignCenter);
  map_->setWordWrap(true);
  figures_ = new QLabel(this);
  figures_->setObjectName(QStringLiteral("标签_均匀度"));
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("标签_说明"));
  note_->setWordWrap(true);
  layout->addWidget(map_);
  layout->addWidget(figures_);
  layout->addWidget(note_);

  auto* plate = new QFormLayout;
  extraction_ = numberField(QStringLiteral("编辑框_出光强度"), toText(optics_.extraction), this);
  absorption_ = numberField(QStringLiteral("编辑框_吸收"), toText(optics_.absorption), this);
  reflectance_ = numberField(QStringLiteral("编辑框_远端反射率"), toText(optics_.farReflectance), this);
  readings_ = new QLineEdit(this);
  readings_->setObjectName(QStringLiteral("编辑框_九点实测值"));
  readings_->setPlaceholderText(QStringLiteral("九个值，逗号分隔"));
  plate->addRow(QStringLiteral("出光强度(1/mm)："), extraction_);
  plate->addRow(QStringLiteral("吸收(1/mm)："), absorption_);
  plate->addRow(QStringLiteral("远端反射率："), reflectance_);
  plate->addRow(QStringLiteral("九点实测值："), readings_);
  layout->addLayout(plate);

  auto* buttons = new QHBoxLayout;
  auto* calibrateButton = new QPushButton(QStringLiteral("校准"), this);
  calibrateButton->setObjectName(QStringLiteral("按钮_校准"));
  optimise_ = new QPushButton(QStringLiteral("优化"), this);
  optimise_->setObjectName(QStringLiteral("按钮_优化"));
  accept_ = new QPushButton(QStringLiteral("采用"), this);
  accept_->setObjectName(QStringLiteral("按钮_采用"));
  // Stays disabled until optimise finds a better table; refresh disables it again, since a tuning
  // holds only for the table it was made from.
  accept_->setEnabled(false);
  buttons->addWidget(calibrateButton);
  buttons->addWidget(optimise_);
  buttons->addWidget(accept_);
  layout->addLayout(buttons);

  connect(calibrateButton, &QPushButton::clicked, this, [this] { calibrate(); });
  connect(optimise_, &QPushButton::clicked, this, [this] { optimise(); });
  connect(accept_, &QPushButton::clicked, this, [this] { accept(); });
  // Only the three optics fields restart the timer; the readings field is read only when
  // calibrating.
  for (QLineEdit* e : {extraction_, absorption_, reflectance_})
    connect(e, &QLineEdit::textEdited, this, [this] { changed(); });
  // Single-shot and restarted on each edit, so a burst of typing gives one refresh 150 ms after
  // the last key.
  pending_.setSingleShot(true);
  pending_.setInterval(150);
  connect(&pending_, &QTimer::timeout, this, &LuminanceView::refresh);
}

void LuminanceView::readOptics() {
  // Extraction is kept above zero, absorption non-negative and reflectance within 0 to 1; whatever
  // numberOf returns is bounded only here.
  optics_.extraction = std::max(1e-12, numberOf(extraction_->text()));
  optics_.absorption = std::max(0.0, numberOf(absorption_->text()));
  optics_.farReflectance = std::clamp(numberOf(reflectance_->text()), 0.0, 1.0);
}

void LuminanceView::refresh() {
  // Stopping the timer keeps a direct call from being followed by a second, queued refresh.
  pending_.stop();
  readOptics();
  // A tuning belongs to the table it was made from.
  tuning_.reset();
  accept_->setEnabled(false);
  prediction_ = predictDesign(form_, optics_);
  // A non-empty why means there is no map: the reason is shown in place of the picture, and the
  // figures are cleared.
  if (!prediction_.why.isEmpty()) {
    map_->setPixmap(QPixmap());
    map_->setText(prediction_.why);
    figures_->clear();
    return;
  }
  showMaps();
  figures_->setText(figuresOf(prediction_.uniformity));
}

void LuminanceView::showMaps() {
  // The original map always comes first, so with a tuning it is the left panel and the tuned map
  // the right.
  std::vector<const LuminanceMap*> maps = {&prediction_.map};
  if (tuning_) maps.push_back(&tunedPrediction_.map);
  const QImage picture = luminancePicture(maps, tuning_ ? kMapSide / 2 : kMapSide);
  map_->setPixmap(QPixmap::fromImage(picture));
}

bool LuminanceView::optimise() {
  // Refreshing first makes the tuning start from the table and optics as they now stand, and drops
  // any earlier tuning.
  refresh();
  if (!prediction_.why.isEmpty()) return false;
  std::unique_ptr<QProgressDialog> dialog;
  // A set progress callback replaces the dialog. Otherwise the dialog maps done (0 to 1) onto 0 to
  // 1000, pumps events so its cancel button works, and returns false once cancelled, which
  // tuneTable treats as a stop.
  std::function<bool(double)> report = progress;
  if (!report) {
    dialog = std::make_unique<QProgressDialog>(QStringLiteral("正在优化区域表..."), QStringLiteral("取消"), 0, 1000, this);
    dialog->setWindowTitle(QStringLiteral("优化"));
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog appears only if tuning runs longer than 300 ms.
    dialog->setMinimumDuration(300);
    report = [&dialog](double done) {
      dialog->setValue(int(done * 1000));
      QCoreApplication::processEvents();
      return !dialog->wasCanceled();
    };
  }
  TableTuning t = tuneTable(form_.table(), tuningSetupFor(form_, optics_), report);
  dialog.reset();
  if (t.cancelled) {
    note_->setText(QStringLiteral("优化已取消，表格未改动。"));
    return false;
  }
  if (!t.why.isEmpty()) {
    note_->setText(t.why);
    return false;
  }
  // The result counts as better when the thirteen-point figure rises or the tuned texts differ
  // from the table's; equal texts and no rise leave accept off.
  const bool better = t.after.thirteenPoint > t.before.thirteenPoint + 1e-9 || t.table.texts() != form_.table().texts();
  tuning_ = std::move(t);
  // Predicted at 400 cells along, the same fineness refresh uses, so the two panels compare like
  // for like.
  tunedPrediction_ = predictTable(coverageOfTable(form_), tuning_->table, optics_, 400);
  showMaps();
  figures_->setText(QStringLiteral("原表：") + figuresOf(tuning_->before) + QStringLiteral("\n优化：") +
                    figuresOf(tuning_->after));
  note_->setText(better ? QStringLiteral("左为原表，右为优化后的表。按“采用”写入表格。")
                        : QStringLiteral("没有找到更均匀的表。"));
  accept_->setEnabled(better);
  return better;
}

void LuminanceView::accept() {
  if (!tuning_) return;
  const ZoneTable tuned = tuning_->table;
  ZoneTable& table = form_.table();
  // Only cells whose text differs are written, over the rows and columns both tables share.
  for (int r = 0; r < table.rowCount() && r < tuned.rowCount(); ++r)
    for (int c = 0; c < table.columnCount() && c < tuned.columnCount(); ++c)
      if (table.text(r, c) != tuned.text(r, c)) table.setText(r, c, tuned.text(r, c));
  note_->setText(QStringLiteral("优化后的值已写入表格。"));
  // refresh drops the tuning and disables accept, so a second press does nothing until optimise
  // runs again.
  refresh();
}

bool LuminanceView::calibrate() {
  readOptics();
  std::vector<double> measured;
  // Readings may be separated by ASCII or full-width commas or by whitespace, and empty pieces are
  // dropped. Their count is not checked here; calibrateOptics gets whatever was typed.
  for (const QString& part : readings_->text().split(QRegularExpression(QStringLiteral("[,，\\s]+")), Qt::SkipEmptyParts))
    measured.push_back(numberOf(part));
  // Uses a coarser 200-cell raster; the coverage below is built on the same cell, so it matches
  // the predicted map's grid.
  Prediction p = predictDesign(form_, optics_, 200);
  if (!p.why.isEmpty()) {
    note_->setText(p.why);
    return false;
  }
  const CoverageRaster coverage =
      coverageOfTable(form_)(form_.table(), predictionCell(p.map.length(), p.map.width(), 200), nullptr);
  const Calibration fit = calibrateOptics(coverage, p.leds, optics_, measured);
  note_->setText(calibrationVerdict(fit));
  if (!fit.fitted) return false;
  // Only extraction and absorption are written back, to four significant digits: 0.0123456 shows
  // as 0.01235.
  extraction_->setText(QString::number(fit.optics.extraction, 'g', 4));
  absorption_->setText(QString::number(fit.optics.absorption, 'g', 4));
  const QString verdict = note_->text();
  // refresh reads the new field values into optics_ and predicts with them.
  refresh();
  note_->setText(verdict);
  return true;
}

}  // namespace parvel
