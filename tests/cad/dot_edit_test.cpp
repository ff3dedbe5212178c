// The dot-editing commands on small fixture drawings: their exact geometry,
// their prompts on the command line, and undo restoring the drawing.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "cad/automation.h"
#include "cad/dot_edits.h"
#include "cad/drawing.h"
#include "cad/dxf_reader.h"
#include "cad/dxf_writer.h"
#include "cad/headless_host.h"

using namespace parvel::cad;

namespace {

// Everything a reader of the drawing sees, for comparing whole drawings.
std::vector<double> snapshot(const Drawing& d) {
  std::vector<double> s;
  for (std::uint32_t id = 0; id < d.count(); ++id) {
    s.push_back(d.isErased(id) ? -1 : double(int(d.type(id))));
    if (d.isErased(id)) continue;
    switch (d.type(id)) {
      case EntityType::Circle: {
        const CircleData c = d.circle(id);
        s.insert(s.end(), {c.x, c.y, c.z, c.radius});
        break;
      }
      case EntityType::Ellipse: {
        const EllipseData e = d.ellipse(id);
        s.insert(s.end(), {e.x, e.y, e.majorX, e.majorY, e.ratio});
        break;
      }
      case EntityType::Polyline: {
        const PolylineData p = d.polyline(id);
        s.insert(s.end(), p.vertices.begin(), p.vertices.end());
        s.insert(s.end(), p.bulges.begin(), p.bulges.end());
        s.insert(s.end(), {p.constantWidth, double(p.closed), p.z});
        break;
      }
      default: break;
    }
  }
  return s;
}

std::vector<std::uint32_t> allIds(const Drawing& d) {
  std::vector<std::uint32_t> ids(d.count());
  for (std::uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
  return ids;
}

// A staggered plate of circles growing away from the light, as a designer draws.
void plate(Drawing& d, int columns, int rows, double pitch) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      d.addCircle(c * pitch + (r % 2) * pitch / 2, r * pitch, 0, pitch * (0.15 + 0.2 * c / columns));
}

double smallestGap(const Drawing& d) {
  double gap = INFINITY;
  for (std::uint32_t i = 0; i < d.count(); ++i)
    for (std::uint32_t j = i + 1; j < d.count(); ++j) {
      const CircleData a = d.circle(i), b = d.circle(j);
      gap = std::min(gap, std::hypot(a.x - b.x, a.y - b.y) - a.radius - b.radius);
    }
  return gap;
}

class DotEditTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Application app{&host};
  Document* doc = app.documents()->Add();
  Drawing& d = doc->drawing();

  // Types the lines into the command line, as a designer would.
  void type(std::initializer_list<QString> lines) {
    host.texts.assign(lines.begin() + 1, lines.end());
    doc->SendCommand(*lines.begin() + QLatin1Char('\r'));
  }
};

}  // namespace

TEST_F(DotEditTest, FilledDotCoversTheCircleExactlyAndComesBack) {
  d.addCircle(10, 20, 0, 0.25);
  d.addCircle(-3.5, 1.125, 0, 2);
  d.addLine({0, 0, 0, 1, 1, 0});
  const std::vector<double> before = snapshot(d);

  type({"c2d", "ALL", ""});
  EXPECT_EQ(host.lines.last(), "空心圆->实心圆：已改动 2 个对象，1 个对象不能转换，保持原样");
  const PolylineData p = d.polyline(0);
  ASSERT_EQ(p.vertices.size(), 4u);
  EXPECT_TRUE(p.closed);
  EXPECT_EQ(std::vector<double>(p.bulges.begin(), p.bulges.end()), (std::vector<double>{1, 1}));
  EXPECT_EQ(p.constantWidth, 0.25);
  // Outer diameter: the two vertices' distance plus the width.
  EXPECT_EQ(std::hypot(p.vertices[2] - p.vertices[0], p.vertices[3] - p.vertices[1]) + p.constantWidth, 0.5);
  const QRectF b = d.entityBounds(0);
  EXPECT_NEAR(b.left(), 9.75, 1e-12);
  EXPECT_NEAR(b.right(), 10.25, 1e-12);
  EXPECT_NEAR(b.top(), 19.75, 1e-12);
  EXPECT_NEAR(b.bottom(), 20.25, 1e-12);

  type({"d2c", "ALL", ""});
  EXPECT_EQ(snapshot(d), before);
}

TEST_F(DotEditTest, PolygonsOfCirclesAndEllipsesAndBackToCircles) {
  d.addCircle(1, 2, 0, 0.5);
  d.addCircle(4.25, -7, 0, 0.0625);
  d.addEllipse({0, 0, 0, 2, 0, 0.5});
  type({"c2pg", "ALL", "", "", ""});  // 6 sides from 0 degrees
  PolylineData hex = d.polyline(0);
  ASSERT_EQ(hex.vertices.size(), 12u);
  EXPECT_TRUE(hex.closed);
  EXPECT_EQ(hex.vertices[0], 1.5);  // first vertex on +X at the radius
  EXPECT_EQ(hex.vertices[1], 2);
  const PolylineData stretched = d.polyline(2);
  ASSERT_EQ(stretched.vertices.size(), 12u);
  EXPECT_NEAR(stretched.vertices[0], 2, 1e-12);
  EXPECT_NEAR(stretched.vertices[3], std::sin(M_PI / 3), 1e-12);  // the minor half axis is 1

  // Back: the polygons of circles are circles again; the stretched one is no
  // regular polygon and stays.
  type({"pg2c", "ALL", ""});
  EXPECT_EQ(host.lines.last(), "正多边形->圆：已改动 2 个对象，1 个对象不能转换，保持原样");
  for (const auto& [id, x, y, r] : {std::tuple{0u, 1.0, 2.0, 0.5}, std::tuple{1u, 4.25, -7.0, 0.0625}}) {
    ASSERT_EQ(d.type(id), EntityType::Circle);
    EXPECT_NEAR(d.circle(id).x, x, 1e-12);
    EXPECT_NEAR(d.circle(id).y, y, 1e-12);
    EXPECT_NEAR(d.circle(id).radius, r, 1e-12);
  }
  EXPECT_EQ(d.type(2), EntityType::Polyline);

  // Sides and angle asked, bad answers asked again.
  d.clear();
  d.addCircle(0, 0, 0, 1);
  type({"c2pg", "ALL", "", "2", "four", "4", "45"});
  EXPECT_TRUE(host.lines.contains("边数须为 3 到 1024 之间的整数"));
  const PolylineData square = d.polyline(0);
  ASSERT_EQ(square.vertices.size(), 8u);
  EXPECT_NEAR(square.vertices[0], std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(square.vertices[1], std::sqrt(0.5), 1e-9);
}

TEST_F(DotEditTest, SolidBarsAndBandsBecomeTheOutlineOfWhatTheyCovered) {
  // A 45-degree bar of length 2 and width 0.5, a closed square band of
  // width 0.2 around a 2 x 2 square, and a plain outline that is left alone.
  const double c = std::cos(M_PI / 4);
  const double bar[] = {-c, -c, c, c};
  d.addPolyline(bar, 0, false, 0.5);
  const double square[] = {0, 0, 2, 0, 2, 2, 0, 2};
  d.addPolyline(square, 0, true, 0.2);
  d.addPolyline(square, 0, true, 0);
  type({"sr2ec", "ALL", ""});
  EXPECT_EQ(host.lines.last(), "实心矩形->空心矩形：已改动 2 个对象，1 个对象不能转换，保持原样");

  const PolylineData r = d.polyline(0);
  ASSERT_EQ(r.vertices.size(), 8u);
  EXPECT_TRUE(r.closed);
  EXPECT_EQ(r.constantWidth, 0);
  // The rectangle 2 x 0.5 turned 45 degrees: sides of 2 and 0.5.
  EXPECT_NEAR(std::hypot(r.vertices[2] - r.vertices[0], r.vertices[3] - r.vertices[1]), 2, 1e-12);
  EXPECT_NEAR(std::hypot(r.vertices[4] - r.vertices[2], r.vertices[5] - r.vertices[3]), 0.5, 1e-12);

  // The band: its outer edge, and its hole's edge as a new outline.
  const QRectF outer = d.entityBounds(1);
  EXPECT_NEAR(outer.left(), -0.1, 1e-12);
  EXPECT_NEAR(outer.right(), 2.1, 1e-12);
  ASSERT_EQ(d.count(), 4u);
  const QRectF hole = d.entityBounds(3);
  EXPECT_NEAR(hole.left(), 0.1, 1e-12);
  EXPECT_NEAR(hole.top(), 0.1, 1e-12);
  EXPECT_NEAR(hole.right(), 1.9, 1e-12);

  // One undo takes back both, the new outline included.
  type({"U"});
  EXPECT_EQ(d.liveCount(), 3u);
  EXPECT_EQ(d.polyline(1).constantWidth, 0.2);
}

TEST_F(DotEditTest, RandomMovesKeepSizeCountAndEveryGap) {
  plate(d, 30, 30, 1.0);
  const double gapBefore = smallestGap(d);
  std::vector<double> radii;
  for (std::uint32_t i = 0; i < d.count(); ++i) radii.push_back(d.circle(i).radius);

  const std::vector<std::uint32_t> ids = allIds(d);
  for (double gap : {0.01, 0.3}) {
    d.beginStep("GZ2RD");
    const EditCount n = jitterDots(d, ids, {1.0, gap, 7});
    d.endStep();
    EXPECT_EQ(n.changed, ids.size());
    EXPECT_GE(smallestGap(d), std::min(gap, gapBefore) - 1e-12) << gap;
    d.undo();
  }
  // Moved, each within its room; sizes and count unchanged.
  d.beginStep("GZ2RD");
  jitterDots(d, ids, {0.3, 0.01, 11});
  d.endStep();
  int moved = 0;
  for (std::uint32_t i = 0; i < d.count(); ++i) {
    ASSERT_EQ(d.type(i), EntityType::Circle);
    EXPECT_EQ(d.circle(i).radius, radii[i]);
    moved += d.circle(i).x != (i % 30) * 1.0 + ((i / 30) % 2) * 0.5 ? 1 : 0;
  }
  EXPECT_GT(moved, 800);
  EXPECT_EQ(d.liveCount(), 900u);
  EXPECT_GE(smallestGap(d), 0.01 - 1e-12);

  // Through the command line, with its prompts.
  type({"GZ2RD", "W 2.9,2.9 7.1,7.1", "", "0.5", "0.02"});
  EXPECT_TRUE(host.prompts.contains("乱数系数 <0.3>:"));
  EXPECT_TRUE(host.prompts.contains("最小间隙 <0.01>:"));
  EXPECT_TRUE(host.lines.last().startsWith("规则点转乱点：已改动"));
}

TEST_F(DotEditTest, DarkZoneGrowsDotsSmoothlyAndNeverLetsTwoTouch) {
  plate(d, 20, 20, 1.0);
  std::vector<CircleData> before;
  for (std::uint32_t i = 0; i < d.count(); ++i) before.push_back(d.circle(i));
  // A large factor: the limit to the free space must hold the dots apart.
  type({"aq", "10,10", "4", "3"});
  EXPECT_EQ(host.prompts.mid(0, 3), (QStringList{"指定暗区中心:", "指定半径:", "放大比例 <1.1>:"}));
  EXPECT_GT(smallestGap(d), 0);
  for (std::uint32_t i = 0; i < d.count(); ++i) {
    const CircleData a = before[i], b = d.circle(i);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    const double dist = std::hypot(a.x - 10, a.y - 10);
    if (dist >= 4) EXPECT_EQ(b.radius, a.radius) << i;
    else EXPECT_GE(b.radius, a.radius) << i;
  }
  // A gentle factor is applied as asked: full at the centre, fading outward.
  d.clear();
  plate(d, 20, 20, 1.0);
  before.clear();
  for (std::uint32_t i = 0; i < d.count(); ++i) before.push_back(d.circle(i));
  const EditCount n = brightenDarkZone(d, {10, 10, 0}, 4, 1.05);
  EXPECT_GT(n.changed, 20u);
  for (std::uint32_t i = 0; i < d.count(); ++i) {
    const double dist = std::hypot(before[i].x - 10, before[i].y - 10);
    if (dist >= 4) continue;
    const double wanted = 1 + 0.05 * (1 + std::cos(M_PI * dist / 4)) / 2;
    EXPECT_NEAR(d.circle(i).radius / before[i].radius, wanted, 1e-12) << i;
  }
}

TEST_F(DotEditTest, ScalingAndUndoRedoRestoreTheDrawingExactly) {
  plate(d, 10, 10, 1.0);
  const double e[] = {0, 0, 1, 1};
  d.addPolyline(e, 0, false, 0.25);
  d.addEllipse({50, 50, 0, 0.5, 0, 0.5});
  const std::vector<double> original = snapshot(d);

  type({"casf", "ALL", "", ""});
  EXPECT_EQ(d.circle(0).radius, 0.15 * 0.9);
  EXPECT_EQ(host.lines.last(), "局部网点缩放：已改动 102 个对象");
  EXPECT_NEAR(d.polyline(100).constantWidth, 0.225, 1e-15);
  EXPECT_NEAR(d.polyline(100).vertices[0], 0.05, 1e-15);
  const std::vector<double> scaled = snapshot(d);

  type({"c2d", "ALL", ""});
  const std::vector<double> filled = snapshot(d);
  type({"U"});
  EXPECT_EQ(snapshot(d), scaled);
  type({"UNDO"});
  EXPECT_EQ(snapshot(d), original);
  type({"u"});
  EXPECT_EQ(host.lines.last(), "没有可放弃的操作");
  type({"REDO"});
  type({"redo"});
  EXPECT_EQ(snapshot(d), filled);
  // A new edit ends the redo history.
  type({"U"});
  type({"casf", "C 0,0 0.1,0.1", "", "2"});
  type({"REDO"});
  EXPECT_EQ(host.lines.last(), "没有可重做的操作");

  // Queries and selections follow the changed outlines.
  d.clear();
  d.addCircle(0, 0, 0, 1);
  d.addCircle(10, 0, 0, 1);
  const std::vector<double> onTheGrownEdge{1.95, -0.1, 2.05, -0.1, 2.05, 0.1, 1.95, 0.1};
  EXPECT_EQ(d.selectCrossingPolygon(onTheGrownEdge).size(), 0u);
  type({"casf", "W -2,-2 2,2", "", "2"});
  EXPECT_EQ(d.selectCrossingPolygon(onTheGrownEdge).size(), 1u);
  d.erase(1);
  EXPECT_EQ(d.selectCrossingPolygon(std::vector<double>{9, -1, 11, -1, 11, 1, 9, 1}).size(), 0u);
  EXPECT_EQ(d.extents(), QRectF(-2, -2, 4, 4));
}

TEST_F(DotEditTest, SelectionPromptReadsWindowsCrossingsPointsAndRefusesTheRest) {
  d.addCircle(0, 0, 0, 1);  // wholly inside the window below
  d.addCircle(3, 0, 0, 1);  // crosses its right edge
  d.addCircle(9, 9, 0, 1);  // far away
  type({"casf", "W -1.5,-1.5 3,1.5", "", "0.5"});
  EXPECT_EQ(d.circle(0).radius, 0.5);
  EXPECT_EQ(d.circle(1).radius, 1);
  type({"casf", "c 3,1.5 -1.5,-1.5", "nonsense", "10,9", "", "0.5"});  // a point on the far circle
  EXPECT_TRUE(host.lines.contains("无效的选择：输入 ALL、W x1,y1 x2,y2、C x1,y1 x2,y2 或一个点，回车结束"));
  EXPECT_EQ(d.circle(0).radius, 0.25);
  EXPECT_EQ(d.circle(1).radius, 0.5);
  EXPECT_EQ(d.circle(2).radius, 0.5);
  // Cancelled at the prompt: nothing changes and no step is kept.
  type({"casf", "ALL"});
  EXPECT_EQ(d.circle(2).radius, 0.5);
  type({"U"});
  EXPECT_EQ(host.lines.last(), "已放弃：casf");
  EXPECT_EQ(d.circle(2).radius, 1);
}

TEST_F(DotEditTest, RemovingDimensionsReportsWhatItRemoved) {
  d.addCircle(0, 0, 0, 1);
  type({"deldim"});
  EXPECT_EQ(host.lines.last(), "移除尺寸标注：已改动 0 个对象");
  EXPECT_EQ(d.liveCount(), 1u);
}

TEST_F(DotEditTest, ConvertedDotsAreWrittenAsArcsThatEzdxfAuditsClean) {
  QTemporaryDir dir;
  d.addCircle(1, 2, 0, 0.25);
  d.addCircle(3, 2, 0, 0.5);
  d.addCircle(5, 2, 0, 0.5);
  type({"c2d", "W 0,0 4,4", ""});
  d.erase(2);
  const QString path = dir.filePath("dots.dxf");
  QString error;
  ASSERT_TRUE(saveDxf(d, path, &error)) << error.toStdString();
  QProcess py;
  py.start("/usr/bin/python3", {QStringLiteral(PARVEL_CAD_TEST_DIR) + "/ezdxf_check.py", path});
  ASSERT_TRUE(py.waitForFinished(60000));
  const QJsonObject v = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
  EXPECT_EQ(v["errors"].toArray().size(), 0);
  EXPECT_EQ(v["fixes"].toArray().size(), 0);
  const QJsonArray e = v["entities"].toArray();
  ASSERT_EQ(e.size(), 2);  // the erased one is not written
  EXPECT_EQ(e[0]["type"].toString(), "LWPOLYLINE");
  EXPECT_EQ(e[0]["width"].toDouble(), 0.25);
  EXPECT_TRUE(e[0]["closed"].toBool());
  EXPECT_EQ(e[0]["bulges"].toArray(), (QJsonArray{1.0, 1.0}));
  EXPECT_EQ(e[1]["points"].toArray()[0].toArray()[0].toDouble(), 2.75);

  // Read back: still two half circles, the dot whole.
  Drawing back;
  ASSERT_TRUE(loadDxf(path, back, &error, nullptr));
  ASSERT_EQ(back.count(), 2u);
  EXPECT_EQ(back.polyline(1).bulges.size(), 2u);
  EXPECT_EQ(back.polyline(1).constantWidth, 0.5);
}
