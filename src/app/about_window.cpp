/*
 * Paints the about window's picture and product notice, and wires its two link labels to an
 * AboutWindowModel, which holds the highlight state and the links. The window filters its own
 * labels' events: entering or moving over a label highlights it, moving over the window itself
 * clears the highlight, and a left-button release over a label passes the model's link to openLink
 * and closes the window. Every colour change goes through pointerOver, which updates the label
 * palettes only when the model's highlight actually changes.
 */
#include "about_window.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace parvel {

AboutWindow::AboutWindow(QWidget* parent)
    // Above the drawing window, which comes to the front after it opens.
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  // Closing, including the close after a link click, also deletes the window, so a caller must not
  // use its pointer afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("关于 Parvel"));
  setFixedSize(464, 323);
  // Tracking on the window and on each label delivers move events without a pressed button, which
  // is what drives the highlight.
  setMouseTracking(true);
  // Opener used for a released link; being a public member, it can be replaced after construction.
  openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };

  // Each label is sized to its text and right-aligned 18 px from the window's right edge, so the
  // fixed size must be set before this runs; it is translucent so the painted picture shows
  // through.
  auto makeLabel = [this](const QString& name, const QString& text, int y) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setCursor(Qt::PointingHandCursor);
    label->setMouseTracking(true);
    label->adjustSize();
    label->move(width() - label->width() - 18, y);
    label->installEventFilter(this);
    return label;
  };
  webLabel_ = makeLabel(QStringLiteral("透明标签1"), model_.links().webText, 262);
  mailLabel_ = makeLabel(QStringLiteral("透明标签2"), model_.links().mailText, 286);
  // Nothing is highlighted yet, so both labels start in the normal colour.
  showColours();
}

QStringList AboutWindow::noticeLines() {
  return {
      QStringLiteral("Parvel 导光板网点设计"),
      QStringLiteral("版本 %1").arg(QStringLiteral(PARVEL_VERSION)),
      QStringLiteral("为侧入式背光导光板设计印刷、蚀刻、激光雕刻及模压网点，"),
      QStringLiteral("逐点绘入图形并保存为 DXF，管理设计记录与乱点库。"),
      QStringLiteral("本程序使用 Qt 6（LGPL v3）与 SQLite（公有领域）；"),
      QStringLiteral("界面字体为文泉驿微米黑（GPL v3，附字体例外条款）。"),
  };
}

void AboutWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(236, 243, 252));
  sky.setColorAt(1, QColor(206, 222, 242));
  p.fillRect(rect(), sky);
  // A plate lit from its left edge: dots growing away from the light.
  const QRectF plate(30, 180, 200, 96);
  p.setPen(QPen(QColor(120, 140, 170), 1));
  p.setBrush(QColor(250, 252, 255));
  p.drawRect(plate);
  p.setBrush(QColor(255, 214, 102));
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(plate.left() - 6, plate.top() + 12 + i * 24), 5, 5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 90, 150));
  // Twelve columns whose radius grows 0.32 per column, from 1.0 to 4.52 at column 11; odd columns
  // sit 7 px lower, giving a staggered grid.
  for (int c = 0; c < 12; ++c) {
    const double r = 1.0 + c * 0.32;
    for (int row = 0; row < 6; ++row)
      p.drawEllipse(QPointF(plate.left() + 10 + c * 16, plate.top() + 10 + row * 15 + (c % 2) * 7), r, r);
  }
  const QStringList lines = noticeLines();
  QFont title = font();
  title.setPointSizeF(title.pointSizeF() * 1.7);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(20, 45, 100));
  // Expects at least two notice lines: the title at 1.7 times the font size and bold, then the
  // version, then the rest from y = 98 in 19 px steps, with 6 px more from the fifth line on.
  p.drawText(QPointF(24, 46), lines[0]);
  p.setFont(font());
  p.setPen(QColor(40, 50, 70));
  p.drawText(QPointF(26, 70), lines[1]);
  for (int i = 2; i < lines.size(); ++i) p.drawText(QPointF(26, 98 + (i - 2) * 19 + (i >= 4 ? 6 : 0)), lines[i]);
}

void AboutWindow::mouseMoveEvent(QMouseEvent* event) {
  // A move over the window itself, not a label, returns both labels to normal.
  pointerOver(AboutWindowModel::Label::None);
  QWidget::mouseMoveEvent(event);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only the two labels map to a Label; events for any other watched object go straight to the
  // base filter.
  const auto label = watched == webLabel_    ? AboutWindowModel::Label::Web
                     : watched == mailLabel_ ? AboutWindowModel::Label::Mail
                                             : AboutWindowModel::Label::None;
  if (label != AboutWindowModel::Label::None) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
      pointerOver(label);
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      const QString link = model_.released(label);
      if (openLink) openLink(QUrl(link));
      close();
      // Returning true stops the release here, after the link is handed on and the window is
      // closed.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void AboutWindow::pointerOver(AboutWindowModel::Label label) {
  // Already in the wanted state: skip resetting the palettes on every move event.
  if (model_.highlighted(AboutWindowModel::Label::Web) == (label == AboutWindowModel::Label::Web) &&
      model_.highlighted(AboutWindowModel::Label::Mail) == (label == AboutWindowModel::Label::Mail))
    return;
  model_.pointerOver(label);
  showColours();
}

void AboutWindow::showColours() {
  for (auto [label, which] : {std::pair{webLabel_, AboutWindowModel::Label::Web},
                              std::pair{mailLabel_, AboutWindowModel::Label::Mail}}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, model_.colour(which));
    label->setPalette(palette);
  }
}

}  // namespace parvel
