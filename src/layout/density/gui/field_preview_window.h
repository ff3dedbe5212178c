#pragma once
// "目标分布预览": a small window beside a density design window that shows
// the field its placement aims at as a colour map (coverage or diameter),
// redrawn shortly after the table or a field changes, so the designer sees
// the design before drawing it.
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "layout/density/density_layout_form.h"

namespace parvel {

class FieldPreviewWindow : public QWidget {
  Q_OBJECT
 public:
  FieldPreviewWindow(DensityLayoutForm& form, QWidget* parent);

  // Redraws at once (changes otherwise wait for a short pause in typing).
  void refresh();
  // Asks for a redraw after the pause.
  void changed() { pending_.start(); }

  const QImage& picture() const { return picture_; }
  QString scaleText() const { return scale_->text(); }

 private:
  DensityLayoutForm& form_;
  QLabel* map_;
  QLabel* bar_;
  QLabel* scale_;
  QTimer pending_;
  QImage picture_;
};

}  // namespace parvel
