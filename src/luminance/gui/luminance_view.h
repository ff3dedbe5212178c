#pragma once
// "亮度预测": a small window beside a density design window that shows the
// luminance the plate is predicted to give with the current table, the nine
// measuring points and the uniformity figures, redrawn shortly after the
// table or a field changes. "优化" tunes the table with progress and a
// cancel and shows the tuned map beside the original; "采用" writes the
// tuned values into the table. "校准" fits the plate to nine readings of a
// sample.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "layout/density/density_layout_form.h"
#include "luminance/design_prediction.h"
#include "luminance/table_tuning.h"

namespace parvel {

class LuminanceView : public QWidget {
  Q_OBJECT
 public:
  LuminanceView(DensityLayoutForm& form, QWidget* parent);

  void refresh();
  void changed() { pending_.start(); }

  // "优化": tunes the table; `progress` (when set) replaces the progress
  // dialog, for tests. Returns false when cancelled or nothing was tuned.
  bool optimise();
  void accept();  // "采用"
  bool calibrate();  // "校准" with the nine readings in its field

  std::function<bool(double done)> progress;
  const PlateOptics& optics() const { return optics_; }
  const std::optional<TableTuning>& tuning() const { return tuning_; }
  const Prediction& prediction() const { return prediction_; }
  QString figuresText() const { return figures_->text(); }
  QString noteText() const { return note_->text(); }

 private:
  void readOptics();
  void showMaps();

  DensityLayoutForm& form_;
  PlateOptics optics_;
  Prediction prediction_;
  std::optional<TableTuning> tuning_;
  Prediction tunedPrediction_;
  QLabel* map_;
  QLabel* figures_;
  QLabel* note_;
  QLineEdit* extraction_;
  QLineEdit* absorption_;
  QLineEdit* reflectance_;
  QLineEdit* readings_;
  QPushButton* optimise_;
  QPushButton* accept_;
  QTimer pending_;
};

}  // namespace parvel
