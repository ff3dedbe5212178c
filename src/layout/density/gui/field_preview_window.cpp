/*
 * Builds the preview tool window: a square map label, a fixed colour bar under it and a scale
 * caption. A single-shot 150 ms timer makes repeated changed() calls collapse into one refresh().
 * refresh() asks the form for its target field and either draws it with a caption of range, unit
 * and size, or shows the form's reason in place of the map.
 */
#include "field_preview_window.h"

#include <QPixmap>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "layout/placement/field_picture.h"

namespace parvel {
namespace {

constexpr int kMapSide = 320;

QImage colourBar(int width, int height) {
  QImage bar(width, height, QImage::Format_RGB32);
  for (int x = 0; x < width; ++x) {
    // Each column takes one colour from fieldColour(x, 0, width - 1), so x runs from 0 to width -
    // 1 across the whole bar, and every row of a column is the same.
    const QRgb c = fieldColour(x, 0, width - 1);
    for (int y = 0; y < height; ++y) bar.setPixel(x, y, c);
  }
  return bar;
}

}  // namespace

FieldPreviewWindow::FieldPreviewWindow(DensityLayoutForm& form, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(form) {
  setWindowTitle(QStringLiteral("目标分布预览"));
  setObjectName(QStringLiteral("目标分布预览"));
  auto* layout = new QVBoxLayout(this);
  map_ = new QLabel(this);
  map_->setObjectName(QStringLiteral("图片框_目标分布"));
  map_->setFixedSize(kMapSide, kMapSide);
  map_->setAlignment(Qt::AlignCenter);
  bar_ = new QLabel(this);
  bar_->setPixmap(QPixmap::fromImage(colourBar(kMapSide, 12)));
  scale_ = new QLabel(this);
  scale_->setObjectName(QStringLiteral("标签_色标"));
  layout->addWidget(map_);
  layout->addWidget(bar_);
  layout->addWidget(scale_);
  setFixedSize(sizeHint());
  pending_.setSingleShot(true);
  pending_.setInterval(150);
  connect(&pending_, &QTimer::timeout, this, &FieldPreviewWindow::refresh);
}

void FieldPreviewWindow::refresh() {
  // Stopping the timer makes a direct call also cancel a redraw still pending from changed().
  pending_.stop();
  QString why;
  const TargetField field = form_.targetField(&why);
  // A non-empty reason means no field can be drawn: the picture is emptied, so picture() reports
  // no image, and the reason text replaces the map.
  if (!why.isEmpty()) {
    picture_ = QImage();
    map_->setPixmap(QPixmap());
    map_->setText(why);
    map_->setWordWrap(true);
    scale_->clear();
    return;
  }
  // Light enters at the left edge; Y runs upward as in the drawing.
  picture_ = targetPicture(field, kMapSide);
  map_->setPixmap(QPixmap::fromImage(picture_));
  // Percent units show one decimal and any other unit three, e.g. a minimum of 12.345 % reads
  // 12.3.
  const int decimals = form_.targetUnit() == QLatin1String("%") ? 1 : 3;
  scale_->setText(QStringLiteral("%1 %3 … %2 %3（X %4 mm × Y %5 mm，光从左边射入）")
                      .arg(toFixed(field.minimum(), decimals), toFixed(field.maximum(), decimals),
                           form_.targetUnit(), toText(field.length()), toText(field.width())));
}

}  // namespace parvel
