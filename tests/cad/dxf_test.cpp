// DXF both ways: files Parvel writes are checked by a second, independent
// reader (ezdxf), and Parvel reads files that ezdxf writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

#include "cad/drawing.h"
#include "cad/dxf_reader.h"
#include "cad/dxf_writer.h"

using namespace parvel::cad;

namespace {

// The fixed interpreter that runs the checking and sample scripts.
const QString kPython = "/usr/bin/python3";

// Runs one of the scripts beside this test; its standard output.
QByteArray runScript(const QString& script, const QStringList& args) {
  QProcess p;
  p.start(kPython, QStringList{QString(PARVEL_CAD_TEST_DIR) + "/" + script} + args);
  // Waits up to 120 seconds; on a timeout it returns empty output, which parses to an empty JSON
  // object.
  if (!p.waitForFinished(120000)) return {};
  // A nonzero exit fails the test and shows the script's standard error.
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

QJsonObject ezdxfView(const QString& path) {
  // Output that is not a JSON object gives an empty object, which callers can test with isEmpty.
  return QJsonDocument::fromJson(runScript("ezdxf_check.py", {path})).object();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // True only if the file opened and every byte was written.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One of each type, with the details that get lost most easily.
void fillSample(Drawing& d) {
  d.addCircle(0.1, 1e-7, 0, 0.35);
  d.addCircle(-123456.789012345, 2.0 / 3.0, 4.25, 1e-3);
  d.addEllipse({5, 6, 0, 0, 2, 0.5});
  EllipseData part{1, 2, 0.5, 3, 0, 0.25};
  part.start = 0.5;
  part.end = 2.0;
  d.addEllipse(part);
  const double rect[] = {0.5, 0.25, -0.5, 0.25, -0.5, -0.25, 0.5, -0.25};
  d.addPolyline(rect, 0, true, 0);
  const double bar[] = {0.1, 0.1, 0.9, 0.9};
  d.addPolyline(bar, 1.5, false, 0.125);
  d.addLine({0, 0, 0, 10, 5, 1});
  // The angles are π/6 and 2π/3 in radians; the checking script reports them in degrees, 30 and
  // 120.
  d.addArc({3, 4, 0, 2, M_PI / 6, 2 * M_PI / 3});
}

class DxfTest : public ::testing::Test {
 protected:
  // Each test gets its own new folder, which is removed with the fixture.
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(DxfTest, ParvelFileIsAuditedCleanByEzdxfWithTheSameEntities) {
  Drawing d;
  fillSample(d);
  QString error;
  ASSERT_TRUE(saveDxf(d, path("out.dxf"), &error)) << error.toStdString();

  const QJsonObject v = ezdxfView(path("out.dxf"));
  ASSERT_FALSE(v.isEmpty());
  EXPECT_EQ(v["version"].toString(), "AC1015");
  EXPECT_EQ(v["errors"].toArray().size(), 0) << QJsonDocument(v["errors"].toArray()).toJson().toStdString();
  EXPECT_EQ(v["fixes"].toArray().size(), 0) << QJsonDocument(v["fixes"].toArray()).toJson().toStdString();
  // The handle seed must exceed every handle used, so handles added later by another program
  // cannot clash.
  EXPECT_GT(v["handseed"].toInteger(), v["max_handle"].toInteger());

  const QJsonArray e = v["entities"].toArray();
  ASSERT_EQ(e.size(), 8);
  const QStringList types{"CIRCLE", "CIRCLE", "ELLIPSE", "ELLIPSE", "LWPOLYLINE", "LWPOLYLINE", "LINE", "ARC"};
  for (int i = 0; i < e.size(); ++i) EXPECT_EQ(e[i]["type"].toString(), types[i]) << i;
  // Exact equality shows that the coordinate was written with all of its digits.
  EXPECT_EQ(e[1]["x"].toDouble(), -123456.789012345);
  EXPECT_EQ(e[1]["y"].toDouble(), 2.0 / 3.0);
  EXPECT_EQ(e[1]["z"].toDouble(), 4.25);
  EXPECT_EQ(e[2]["my"].toDouble(), 2);
  EXPECT_EQ(e[3]["start"].toDouble(), 0.5);
  EXPECT_EQ(e[3]["z"].toDouble(), 0.5);
  EXPECT_TRUE(e[4]["closed"].toBool());
  EXPECT_EQ(e[4]["points"].toArray().size(), 4);
  EXPECT_FALSE(e[5]["closed"].toBool());
  EXPECT_EQ(e[5]["width"].toDouble(), 0.125);
  EXPECT_EQ(e[5]["z"].toDouble(), 1.5);
  EXPECT_EQ(e[6]["z2"].toDouble(), 1);
  EXPECT_NEAR(e[7]["start"].toDouble(), 30, 1e-12);
  EXPECT_NEAR(e[7]["end"].toDouble(), 120, 1e-12);
}

TEST_F(DxfTest, EmptyAndDegenerateDrawingsGiveValidFiles) {
  Drawing empty;
  ASSERT_TRUE(saveDxf(empty, path("empty.dxf"), nullptr));
  const QJsonObject e = ezdxfView(path("empty.dxf"));
  EXPECT_EQ(e["errors"].toArray().size(), 0);
  EXPECT_EQ(e["fixes"].toArray().size(), 0);
  EXPECT_EQ(e["entities"].toArray().size(), 0);

  // Other programs want two vertices in a polyline: a lone vertex is written
  // twice, an empty polyline is left out.
  Drawing d;
  d.addCircle(1, 1, 0, 0);
  const double one[] = {2, 3};
  d.addPolyline(one, 0, false, 0.1);
  d.addPolyline({}, 0, true, 0);
  ASSERT_TRUE(saveDxf(d, path("odd.dxf"), nullptr));
  const QJsonObject v = ezdxfView(path("odd.dxf"));
  EXPECT_EQ(v["errors"].toArray().size(), 0);
  EXPECT_EQ(v["fixes"].toArray().size(), 0);
  const QJsonArray items = v["entities"].toArray();
  // Of three entities, the empty polyline is dropped, which leaves the circle of radius 0 and the
  // widened lone vertex.
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[1]["points"].toArray(), (QJsonArray{QJsonArray{2, 3}, QJsonArray{2, 3}}));
}

TEST_F(DxfTest, ParvelReadsItsOwnFilesBackExactly) {
  Drawing d;
  fillSample(d);
  ASSERT_TRUE(saveDxf(d, path("round.dxf"), nullptr));
  Drawing r;
  // Starting at -1 shows whether loadDxf wrote the count.
  int skipped = -1;
  QString error;
  ASSERT_TRUE(loadDxf(path("round.dxf"), r, &error, &skipped)) << error.toStdString();
  EXPECT_EQ(skipped, 0);
  ASSERT_EQ(r.count(), d.count());
  for (std::uint32_t id = 0; id < d.count(); ++id) ASSERT_EQ(r.type(id), d.type(id));
  for (std::uint32_t id : {0u, 1u}) {
    EXPECT_EQ(r.circle(id).x, d.circle(id).x);
    EXPECT_EQ(r.circle(id).y, d.circle(id).y);
    EXPECT_EQ(r.circle(id).z, d.circle(id).z);
    EXPECT_EQ(r.circle(id).radius, d.circle(id).radius);
  }
  EXPECT_EQ(r.ellipse(3).end, 2.0);
  EXPECT_EQ(r.ellipse(2).end, d.ellipse(2).end);
  const PolylineData a = r.polyline(5), b = d.polyline(5);
  EXPECT_EQ(std::vector<double>(a.vertices.begin(), a.vertices.end()),
            std::vector<double>(b.vertices.begin(), b.vertices.end()));
  EXPECT_EQ(a.constantWidth, 0.125);
  EXPECT_EQ(a.z, 1.5);
  EXPECT_TRUE(r.polyline(4).closed);
  // The arc goes through degrees in the file, so only near equality is expected.
  EXPECT_NEAR(r.arc(7).startAngle, M_PI / 6, 1e-15);
  EXPECT_EQ(r.line(6).z2, 1);
}

TEST_F(DxfTest, ParvelReadsWhatEzdxfWritesAndCountsWhatItSkips) {
  // The script writes the sample file; its own output is not used.
  runScript("ezdxf_sample.py", {path("ez.dxf"), "R2000"});
  Drawing d;
  int skipped = -1;
  QString error;
  ASSERT_TRUE(loadDxf(path("ez.dxf"), d, &error, &skipped)) << error.toStdString();
  // The text and the block reference; the block's own circle and the
  // paper-space circle are not model-space content.
  EXPECT_EQ(skipped, 2);
  ASSERT_EQ(d.count(), 8u);
  const EntityType expected[] = {EntityType::Circle,   EntityType::Line,     EntityType::Arc,
                                 EntityType::Ellipse,  EntityType::Ellipse,  EntityType::Polyline,
                                 EntityType::Polyline, EntityType::Polyline};
  for (std::uint32_t id = 0; id < 8; ++id) EXPECT_EQ(d.type(id), expected[id]) << id;
  EXPECT_EQ(d.circle(0).z, 0.75);
  EXPECT_EQ(d.circle(0).radius, 0.25);
  EXPECT_EQ(d.line(1).x2, 10);
  EXPECT_NEAR(d.arc(2).startAngle, M_PI / 6, 1e-12);
  EXPECT_NEAR(d.arc(2).endAngle, 2 * M_PI / 3, 1e-12);
  EXPECT_EQ(d.ellipse(3).majorY, 2);
  EXPECT_EQ(d.ellipse(3).ratio, 0.5);
  EXPECT_EQ(d.ellipse(4).start, 0.5);
  EXPECT_EQ(d.ellipse(4).end, 2.0);
  const PolylineData square = d.polyline(5);
  EXPECT_TRUE(square.closed);
  EXPECT_EQ(square.constantWidth, 0.1);
  EXPECT_EQ(square.vertices.size(), 8u);
  EXPECT_EQ(d.polyline(6).z, 1.5);
  EXPECT_EQ(d.polyline(6).constantWidth, 0.05);
  const PolylineData old = d.polyline(7);  // the 2-D POLYLINE with its VERTEX list
  EXPECT_TRUE(old.closed);
  EXPECT_EQ(old.constantWidth, 0.2);
  EXPECT_EQ(std::vector<double>(old.vertices.begin(), old.vertices.end()),
            (std::vector<double>{10, 10, 12, 10, 12, 11}));
}

TEST_F(DxfTest, ParvelReadsAnR12FileFromEzdxf) {
  runScript("ezdxf_sample.py", {path("r12.dxf"), "R12"});
  Drawing d;
  int skipped = -1;
  QString error;
  ASSERT_TRUE(loadDxf(path("r12.dxf"), d, &error, &skipped)) << error.toStdString();
  EXPECT_EQ(skipped, 2);
  // The same sample read as R12 yields four entities, the last a polyline of three vertices, that
  // is six numbers.
  ASSERT_EQ(d.count(), 4u);
  EXPECT_EQ(d.type(3), EntityType::Polyline);
  EXPECT_EQ(d.polyline(3).vertices.size(), 6u);
}

TEST_F(DxfTest, ReadsHandWrittenFilesWithCrLfPaddingAndMirroredEntities) {
  // No handles, padded codes, CRLF, a comment, an unknown section, a block
  // that is not model space, a paper-space circle, an arc and a circle with
  // a downward normal (as mirrored by some programs), a polyline with a bulge.
  const QByteArray text =
      "999\r\nmade by hand\r\n  0\r\nSECTION\r\n  2\r\nTHUMBNAILIMAGE\r\n 90\r\n3\r\n310\r\nABCDEF\r\n"
      "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  2\r\nDOT\r\n"
      "  0\r\nCIRCLE\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n5\r\n  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
      "  0\r\nCIRCLE\r\n  8\r\nDOTS\r\n 10\r\n  1.5  \r\n 20\r\n+2\r\n 40\r\n.5\r\n"
      "  0\r\nCIRCLE\r\n 67\r\n1\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n1\r\n"
      "  0\r\nCIRCLE\r\n 10\r\n3\r\n 20\r\n4\r\n 40\r\n1\r\n230\r\n-1\r\n"
      "  0\r\nARC\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n1\r\n 50\r\n0\r\n 51\r\n90\r\n230\r\n-1.0\r\n"
      "  0\r\nLWPOLYLINE\r\n 90\r\n2\r\n 70\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 42\r\n1\r\n 10\r\n2\r\n 20\r\n0\r\n"
      "  0\r\nCIRCLE\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n1\r\n210\r\n1\r\n230\r\n0\r\n"
      "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  ASSERT_TRUE(writeBytes(path("hand.dxf"), text));
  Drawing d;
  int skipped = -1;
  QString error;
  ASSERT_TRUE(loadDxf(path("hand.dxf"), d, &error, &skipped)) << error.toStdString();
  EXPECT_EQ(skipped, 1);  // the circle standing upright (normal along X)
  ASSERT_EQ(d.count(), 4u);
  EXPECT_EQ(d.circle(0).x, 1.5);
  EXPECT_EQ(d.circle(0).y, 2);
  EXPECT_EQ(d.circle(0).radius, 0.5);
  // A downward normal reverses x, so the centre at x = 3 lands at x = -3, while y is unchanged.
  EXPECT_EQ(d.circle(1).x, -3);  // mirrored: x reversed
  EXPECT_EQ(d.circle(1).y, 4);
  // The quarter arc 0..90 seen from below is the quarter 90..180 from above.
  EXPECT_NEAR(d.arc(2).startAngle, M_PI / 2, 1e-12);
  EXPECT_NEAR(d.arc(2).endAngle, M_PI, 1e-12);
  // A bulge of 1 is a half circle swept counter-clockwise from (0,0) to
  // (2,0): it runs below the chord, and stays an arc.
  const QRectF b = d.entityBounds(3);
  EXPECT_NEAR(b.top(), -1, 1e-9);
  EXPECT_NEAR(b.bottom(), 0, 1e-9);
  // The bulged polyline stays at two vertices; it is not broken into points.
  EXPECT_EQ(d.polyline(3).vertices.size(), 4u);
  EXPECT_EQ(std::vector<double>(d.polyline(3).bulges.begin(), d.polyline(3).bulges.end()),
            (std::vector<double>{1, 0}));
}

TEST_F(DxfTest, FilesThatAreNotReadableDxfGiveAClearMessage) {
  Drawing good;
  good.addCircle(1, 1, 0, 1);
  good.addCircle(2, 2, 0, 1);
  // dxfText gives the same text that saveDxf writes, as the save test below relies on.
  const std::string whole = dxfText(good);
  // Cuts 20 characters after the first CIRCLE in the entities section, so the file ends partway
  // through an entity.
  const std::size_t cut = whole.find("CIRCLE", whole.find("ENTITIES")) + 20;

  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"empty.dxf", ""},
      {"words.dxf", "Dear designer,\nthese are not group codes.\n"},
      {"numbers.dxf", "1\n2\n3\n4\n"},
      {"binary.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(40, '\1')},
      {"truncated.dxf", QByteArray::fromStdString(whole.substr(0, cut))},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeBytes(path(c.name), c.bytes));
    Drawing d;
    QString error;
    int skipped = 0;
    EXPECT_FALSE(loadDxf(path(c.name), d, &error, &skipped)) << c.name;
    // The message must name the file, written with native separators.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path(c.name)))) << error.toStdString();
    // A failed load leaves the drawing empty; nothing is kept from the part already read.
    EXPECT_EQ(d.count(), 0u) << c.name;
  }
  Drawing d;
  QString error;
  // The skipped count may be null; a missing file still fails with its name in the message.
  EXPECT_FALSE(loadDxf(path("nowhere.dxf"), d, &error, nullptr));
  EXPECT_TRUE(error.contains("nowhere.dxf"));
}

TEST_F(DxfTest, SaveReplacesTheFileWholeAndReportsFailure) {
  const QString target = path("plate.dxf");
  // A larger existing file, so any leftover tail after saving would show as extra bytes.
  ASSERT_TRUE(writeBytes(target, QByteArray(200000, 'x')));
  Drawing d;
  d.addCircle(1, 2, 0, 0.5);
  ASSERT_TRUE(saveDxf(d, target, nullptr));
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray saved = f.readAll();
  // The saved file must be exactly the written text; the 200000 bytes of x are gone.
  EXPECT_EQ(saved.toStdString(), dxfText(d));
  // Nothing is left behind beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"plate.dxf"});

  QString error;
  // A folder that does not exist makes the save fail, with the file's name in the message.
  EXPECT_FALSE(saveDxf(d, path("no-such-folder/plate.dxf"), &error));
  EXPECT_TRUE(error.contains("plate.dxf"));
}

TEST_F(DxfTest, SaveLeavesPipesAndDevicesAlone) {
  Drawing d;
  d.addCircle(1, 2, 0, 0.5);
  std::vector<QString> targets;
  const QString fifo = path("pipe.dxf");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  targets.push_back(fifo);
  // A copy of /dev/null's node, so a failure here harms nothing outside.
  const QString node = path("null.dxf");
  if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) targets.push_back(node);
  for (const QString& target : targets) {
    QString error;
    EXPECT_FALSE(saveDxf(d, target, &error)) << target.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(target))) << error.toStdString();
    // After the refused save the node is still there and is still not a regular file, so it was
    // neither written through nor replaced.
    EXPECT_FALSE(QFileInfo(target).isFile()) << target.toStdString();
    EXPECT_TRUE(QFileInfo(target).exists()) << target.toStdString();
  }
}

TEST_F(DxfTest, SaveOnAFullDiskSaysSo) {
  // A tiny file system of its own; needs the right to mount one.
  const QString small = path("small");
  ASSERT_TRUE(QDir().mkpath(small));
  // Mounting needs privileges, so the test is skipped where mounting fails.
  if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  Drawing d;
  // Two thousand circles make the text larger than the 16k file system.
  for (int i = 0; i < 2000; ++i) d.addCircle(i, i, 0, 0.5);
  QString error;
  // The result is kept and the file system unmounted before any check, so a failing expectation
  // leaves nothing mounted.
  const bool saved = saveDxf(d, small + "/plate.dxf", &error);
  ::umount(QFile::encodeName(small).constData());
  EXPECT_FALSE(saved);
  // The error must contain the full-disk wording shown here.
  EXPECT_TRUE(error.contains(QStringLiteral("磁盘已满"))) << error.toStdString();
}

TEST_F(DxfTest, HugeBulgesCostMemoryInProportionToTheFile) {
  // Every segment bulges into a near-full circle; flattened at full detail
  // this would be 72 points a vertex.
  const int vertices = 20000;
  QByteArray text = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n20000\n70\n0\n";
  // Each vertex line set takes about 21 bytes (for example "10\n12345\n20\n0\n42\n1e9\n"), and
  // each sets a bulge of 1e9.
  for (int i = 0; i < vertices; ++i) text += "10\n" + QByteArray::number(i) + "\n20\n0\n42\n1e9\n";
  text += "0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(writeBytes(path("bulges.dxf"), text));
  Drawing d;
  QString error;
  ASSERT_TRUE(loadDxf(path("bulges.dxf"), d, &error, nullptr)) << error.toStdString();
  ASSERT_EQ(d.count(), 1u);
  const std::size_t points = d.polyline(0).vertices.size() / 2;
  EXPECT_GE(points, std::size_t(vertices));
  // The bound of half the file size in points allows about 10 points per vertex, well under the 72
  // of full flattening.
  EXPECT_LE(points, std::size_t(text.size()) / 2);
}

TEST_F(DxfTest, ExtremeFiniteCoordinatesAreReadAndFound) {
  const QByteArray text =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nCIRCLE\n10\n0\n20\n0\n40\n1e308\n"
      "0\nCIRCLE\n10\n-1e308\n20\n0\n40\n1\n"
      "0\nCIRCLE\n10\n1e308\n20\n0\n40\n1\n"
      "0\nLINE\n10\n-1e308\n20\n-1e308\n11\n1e308\n21\n1e308\n"
      "0\nARC\n10\n1e308\n20\n1e308\n40\n1e307\n50\n0\n51\n270\n"
      "0\nLWPOLYLINE\n90\n2\n10\n-1e308\n20\n0\n42\n1\n10\n1e308\n20\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  ASSERT_TRUE(writeBytes(path("far.dxf"), text));
  Drawing d;
  QString error;
  ASSERT_TRUE(loadDxf(path("far.dxf"), d, &error, nullptr)) << error.toStdString();
  ASSERT_EQ(d.count(), 6u);
  std::vector<std::uint32_t> all, nearOrigin;
  // HUGE_VAL gives the window infinite width and height, so all six entities must be found.
  d.query(QRectF(-1e308, -1e308, HUGE_VAL, HUGE_VAL), [&](std::uint32_t id) { all.push_back(id); });
  EXPECT_EQ(all.size(), 6u);
  d.query(QRectF(-1, -1, 2, 2), [&](std::uint32_t id) { nearOrigin.push_back(id); });
  // Near the origin lie the circle of radius 1e308 (id 0), the diagonal line (id 3) and the half
  // circle between the two far ends (id 5); the far circles and the arc are not.
  EXPECT_EQ(nearOrigin, (std::vector<std::uint32_t>{0, 3, 5}));
}
