/*
 * Parses the batch tool's luminance options and runs them on a density form's zone table.
 * runLuminance predicts the design with the plate optics, optionally fits those optics to measured
 * readings, optionally tunes the table and writes the tuned cells back into the form, then saves
 * the colour map and prints uniformity figures. Calibration runs before tuning, so the tuning and
 * every later prediction use the fitted optics.
 */
#include "luminance_steps.h"

#include <cmath>

#include "batch_support.h"
#include "common/numbers.h"
#include "luminance/calibration.h"
#include "luminance/design_prediction.h"
#include "luminance/luminance_picture.h"
#include "luminance/table_tuning.h"

namespace parvel::batch {
namespace {

// Splits on commas and trims each part, and every part must be a finite number. The count must
// fall within least..most inclusive: "1, 2,3" with least 2 and most 3 gives {1,2,3}. An empty text
// yields one empty part and fails.
std::vector<double> numbers(const QString& option, const QString& text, int least, int most) {
  std::vector<double> v;
  for (const QString& part : text.split(u',')) {
    bool ok = false;
    const double d = part.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) throw UsageError{QStringLiteral("%1 需要逗号分隔的数：“%2”").arg(option, text)};
    v.push_back(d);
  }
  if (int(v.size()) < least || int(v.size()) > most)
    throw UsageError{least == most ? QStringLiteral("%1 需要%2个数：“%3”").arg(option).arg(least).arg(text)
                                   : QStringLiteral("%1 需要%2到%3个数：“%4”").arg(option).arg(least).arg(most).arg(text)};
  return v;
}

void printFigures(const QString& lead, const Uniformity& u, QTextStream& out) {
  // Each of the three figures is printed on its own line with four decimals, prefixed by lead.
  out << lead << QStringLiteral("九点均匀度=") << toFixed(u.ninePoint, 4) << '\n'
      << lead << QStringLiteral("十三点均匀度=") << toFixed(u.thirteenPoint, 4) << '\n'
      << lead << QStringLiteral("全图均匀度=") << toFixed(u.map, 4) << '\n';
}

}  // namespace

bool parseLuminanceOption(const QString& option, const std::function<QString()>& value, LuminanceOptions& o) {
  // --predict may appear once and needs a non-empty path. --optimise may repeat harmlessly.
  if (option == QLatin1String("--predict")) {
    if (!o.predict.isEmpty()) throw UsageError{QStringLiteral("--predict 只能给出一次")};
    o.predict = value();
    if (o.predict.isEmpty()) throw UsageError{QStringLiteral("--predict 需要文件名")};
  } else if (option == QLatin1String("--optimise")) {
    o.optimise = true;
  } else if (option == QLatin1String("--calibrate")) {
    // A repeated --calibrate replaces the earlier readings.
    o.measured = numbers(option, value(), 9, 9);
    for (double m : o.measured)
      if (!(m > 0)) throw UsageError{QStringLiteral("--calibrate 的九个测量值必须都大于0")};
  } else if (option == QLatin1String("--plate")) {
    const std::vector<double> v = numbers(option, value(), 2, 3);
    PlateOptics optics;
    optics.extraction = v[0];
    optics.absorption = v[1];
    // With only two values the far reflectance keeps PlateOptics' default, and the range check
    // then applies to that default.
    if (v.size() > 2) optics.farReflectance = v[2];
    if (!(v[0] > 0) || v[1] < 0 || optics.farReflectance < 0 || optics.farReflectance > 1)
      throw UsageError{QStringLiteral("--plate 需要 出光强度(>0),吸收(≥0)[,反射率(0到1)]")};
    o.optics = optics;
  } else {
    // Other options return false without calling value, so the caller's argument position stays
    // where it was.
    return false;
  }
  return true;
}

int runLuminance(DensityLayoutForm& form, const LuminanceOptions& o, QTextStream& out, QTextStream& err) {
  PlateOptics optics = o.optics.value_or(PlateOptics{});
  // A prediction that gives a reason in why ends the run with the usage status before calibration
  // or tuning.
  const Prediction original = predictDesign(form, optics);
  if (!original.why.isEmpty()) {
    err << QStringLiteral("parvel-batch: 不能预测亮度：") << original.why << '\n';
    return kUsage;
  }
  if (!o.measured.empty()) {
    const CoverageRaster coverage =
        coverageOfTable(form)(form.table(), predictionCell(original.map.length(), original.map.width(), 200), nullptr);
    const Calibration fit = calibrateOptics(coverage, original.leds, optics, o.measured);
    err << calibrationVerdict(fit) << '\n';
    // An unsuccessful fit keeps the starting optics, but its verdict is still printed.
    if (fit.fitted) optics = fit.optics;
  }
  // Re-predicting is needed only when readings were given, because only then can the optics have
  // changed.
  Prediction shown = o.measured.empty() ? original : predictDesign(form, optics);
  Prediction tuned;
  if (o.optimise) {
    const TableTuning t = tuneTable(form.table(), tuningSetupFor(form, optics));
    if (!t.why.isEmpty()) {
      err << QStringLiteral("parvel-batch: 不能优化：") << t.why << '\n';
      return kUsage;
    }
    printFigures(QStringLiteral("优化前"), t.before, err);
    printFigures(QStringLiteral("优化后"), t.after, err);
    err << QStringLiteral("可调单元格=%1，预测次数=%2").arg(t.cellsTuned).arg(t.predictions) << '\n';
    ZoneTable& table = form.table();
    // Only cells whose text differs are set, which leaves untouched cells as they were.
    for (int r = 0; r < table.rowCount(); ++r)
      for (int c = 0; c < table.columnCount(); ++c)
        if (table.text(r, c) != t.table.text(r, c)) table.setText(r, c, t.table.text(r, c));
    tuned = predictDesign(form, optics);
  }
  if (!o.predict.isEmpty()) {
    std::vector<const LuminanceMap*> maps = {&shown.map};
    // With tuning the picture shows the untuned and the tuned maps together.
    if (o.optimise) maps.push_back(&tuned.map);
    const QImage picture = luminancePicture(maps);
    if (picture.isNull() || !picture.save(o.predict, "PNG")) {
      err << QStringLiteral("parvel-batch: 不能写入“%1”").arg(o.predict) << '\n';
      return kWriteFailed;
    }
    // The figures go to out and describe the tuned design when tuning ran, otherwise the shown
    // one.
    printFigures(QString(), o.optimise ? tuned.uniformity : shown.uniformity, out);
  }
  return 0;
}

}  // namespace parvel::batch
