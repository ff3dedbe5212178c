// The Qt windows show their models: typed text reaches the rules, rule
// results reach the widgets, and the pictures follow the model.
#include "layout/linear/layout_windows_qt.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include "headless_cad.h"
#include "layout/linear/layout_picture_view.h"
#include "layout/linear/layout_pictures.h"

using namespace parvel;
using parvel::testing::HeadlessCad;

namespace {

// Saves a look at the window for review when PARVEL_PICTURE_DIR is set.
void keepLook(QWidget* w, const QString& name) {
  if (const QByteArray dir = qgetenv("PARVEL_PICTURE_DIR"); !dir.isEmpty())
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
}

QComboBox* shapesOf(QWidget* window) { return window->findChild<QComboBox*>("组合框_网点形状选择"); }

TEST(LayoutWindowsQt, LinearWindowBindsItsFieldsAndPictures) {
  HeadlessCad fx;
  std::unique_ptr<QWidget> window(createLinearLayoutWindow(fx.context, nullptr));
  window->show();
  EXPECT_EQ(window->windowTitle(), "单(双)面入射光源-网点线性排列");
  EXPECT_EQ(window->size(), QSize(589, 360));
  keepLook(window.get(), "linear_window");

  auto* zone = window->findChild<QLineEdit*>("编辑框_区域1");
  ASSERT_TRUE(zone);
  zone->clear();
  QTest::keyClicks(zone, "20");
  EXPECT_EQ(window->findChild<QLineEdit*>("编辑框_圆2")->text(), "0.06");
  EXPECT_EQ(window->findChild<QLineEdit*>("编辑框_间距1")->text(), "0.119");

  auto* sketchGroup = window->findChild<QGroupBox*>("分组框_参数说明");
  ASSERT_TRUE(sketchGroup);
  EXPECT_EQ(sketchGroup->geometry().topLeft(), QPoint(168, 64));
  auto* sketch = window->findChild<LayoutPictureView*>("图片框_参数说明");
  ASSERT_TRUE(sketch);
  EXPECT_TRUE(sketch->isVisible());
  const QImage circle = sketch->grab().toImage();

  auto* shapes = window->findChild<QComboBox*>("组合框_网点形状选择");
  ASSERT_TRUE(shapes);
  shapes->setCurrentIndex(3);
  emit shapes->activated(3);
  EXPECT_FALSE(window->findChild<QGroupBox*>("分组框_圆形参数")->isVisible());
  EXPECT_TRUE(window->findChild<QGroupBox*>("分组框_正多边形参数")->isVisible());
  EXPECT_TRUE(window->findChild<QLineEdit*>("编辑框_多边形4")->isVisible());
  EXPECT_NE(sketch->grab().toImage(), circle);  // the polygon sketch now
  EXPECT_TRUE(sketch->isVisible());             // above the shape group

  auto* example = window->findChild<LayoutPictureView*>("图片框_图形示例");
  const QImage staggered = example->grab().toImage();
  window->findChild<QRadioButton*>("单选框_竖直")->click();
  EXPECT_NE(example->grab().toImage(), staggered);
  EXPECT_FALSE(window->findChild<QRadioButton*>("单选框_弧形")->isEnabled());
  keepLook(window.get(), "linear_window_polygon");
}

TEST(LayoutWindowsQt, LShapeWindowCopiesThePitchAsTyped) {
  HeadlessCad fx;
  std::unique_ptr<QWidget> window(createLShapeLayoutWindow(fx.context, nullptr));
  window->show();
  EXPECT_EQ(window->size(), QSize(589, 442));
  shapesOf(window.get())->setCurrentIndex(1);
  emit shapesOf(window.get())->activated(1);
  keepLook(window.get(), "lshape_window");
  auto* pitch = window->findChild<QLineEdit*>("编辑框_间距1");
  pitch->clear();
  QTest::keyClicks(pitch, "0.9");
  EXPECT_EQ(window->findChild<QLineEdit*>("编辑框_间距2")->text(), "0.9");
  EXPECT_FALSE(window->findChild<QWidget*>("选择框_双面光源")->isEnabled());
}

TEST(LayoutWindowsQt, EveryPictureIsDrawn) {
  const QString names[] = {pictures::kCircleSketch,      pictures::kEllipseSketch,
                           pictures::kRectangleSketch,   pictures::kPolygonSketch,
                           pictures::kOneSidedStaggered, pictures::kOneSidedVertical,
                           pictures::kTwoSidedStaggered, pictures::kTwoSidedVertical};
  QList<QImage> images;
  for (const QString& name : names) {
    QImage image(134, 134, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    LayoutPictureView::paintPicture(p, QRectF(4, 4, 126, 126), name);
    p.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 200) << name.toStdString();
    EXPECT_FALSE(images.contains(image)) << name.toStdString() << " looks like another picture";
    images << image;
    if (const QByteArray dir = qgetenv("PARVEL_PICTURE_DIR"); !dir.isEmpty())
      image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
  }
}

}  // namespace
