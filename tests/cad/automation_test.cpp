// The automation members as the design commands call them, against the
// built-in CAD application with a headless window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "cad/automation.h"
#include "cad/drawing.h"
#include "cad/dxf_writer.h"
#include "cad/headless_host.h"

using namespace parvel::cad;

namespace {

// Members are initialised in declaration order, so the host exists before app and app before the
// document; ms is that document's model space.
class AutomationTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Application app{&host};
  Document* doc = app.documents()->Add();
  ModelSpace* ms = doc->modelSpace();

  // True only if the file opens for writing and every byte is written.
  bool wroteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }
};

}  // namespace

TEST_F(AutomationTest, RadiusAndCenterReadAsTheAutomationDoes) {
  const Entity c = ms->AddCircle({1, 2, 3}, 0.75);
  const Entity e = ms->AddEllipse({4, 5, 0}, {2, 0, 0}, 0.5);
  const Entity p = ms->AddLightweightPolyline({7, 8, 9, 10});
  // Radius is the stored radius for a circle and 0 for an ellipse, a polyline and a null Entity.
  EXPECT_EQ(c.Radius(), 0.75);
  EXPECT_EQ(e.Radius(), 0);
  EXPECT_EQ(p.Radius(), 0);
  EXPECT_EQ(Entity().Radius(), 0);
  EXPECT_EQ(c.Center(), (CadPoint{1, 2, 3}));
  EXPECT_EQ(e.Center(), (CadPoint{4, 5, 0}));
  // A polyline's Center is its first vertex, with z set to 0.
  EXPECT_EQ(p.Center(), (CadPoint{7, 8, 0}));
  EXPECT_EQ(ms->Count(), 3u);
}

TEST_F(AutomationTest, RefusesEntitiesNoCadWouldMake) {
  // Vertices come as x,y pairs and at least two points are needed, so a single point or an odd
  // count is refused.
  EXPECT_TRUE(ms->AddLightweightPolyline({1, 2}).isNull());
  EXPECT_TRUE(ms->AddLightweightPolyline({1, 2, 3}).isNull());
  // A negative radius, a NaN coordinate, a zero major axis and a zero ratio are all refused, and
  // none of them adds an entity.
  EXPECT_TRUE(ms->AddCircle({0, 0, 0}, -1).isNull());
  EXPECT_TRUE(ms->AddCircle({NAN, 0, 0}, 1).isNull());
  EXPECT_TRUE(ms->AddEllipse({0, 0, 0}, {0, 0, 0}, 0.5).isNull());
  EXPECT_TRUE(ms->AddEllipse({0, 0, 0}, {1, 0, 0}, 0).isNull());
  EXPECT_EQ(ms->Count(), 0u);

  // A ratio above 1 names the minor axis: the same ellipse is stored the
  // standard way round.
  const Entity e = ms->AddEllipse({0, 0, 0}, {1, 0, 0}, 2);
  // Major axis (1,0,0) with ratio 2 makes the minor half-axis length 2, so it is stored as major
  // (0,2) with ratio 1/2 = 0.5.
  const EllipseData d = doc->drawing().ellipse(e.id());
  EXPECT_EQ(d.majorX, 0);
  EXPECT_EQ(d.majorY, 2);
  EXPECT_EQ(d.ratio, 0.5);
}

TEST_F(AutomationTest, ArrayRectangularCopiesRowByRowWithinEachLevel) {
  Entity dot = ms->AddCircle({1, 1, 0}, 0.1);
  // Rows 2, columns 3, levels 2, row spacing 0.5, column spacing 2, level spacing 10: 12 positions
  // less the original give 11 copies, listed by level, then row, then column.
  const std::vector<Entity> copies = dot.ArrayRectangular(2, 3, 2, 0.5, 2, 10);
  ASSERT_EQ(copies.size(), 11u);
  std::vector<CadPoint> got;
  for (const Entity& e : copies) got.push_back(e.Center());
  const std::vector<CadPoint> expected{
      {3, 1, 0},    {5, 1, 0},    {1, 1.5, 0},  {3, 1.5, 0},  {5, 1.5, 0},  {1, 1, 10},
      {3, 1, 10},   {5, 1, 10},   {1, 1.5, 10}, {3, 1.5, 10}, {5, 1.5, 10}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(dot.Center(), (CadPoint{1, 1, 0}));  // the original stays at row 1, column 1
  EXPECT_EQ(copies.back().Radius(), 0.1);

  // A column of dots, as the plain linear layout makes them.
  const std::vector<Entity> column = dot.ArrayRectangular(4, 1, 1, -0.25, 0, 0);
  ASSERT_EQ(column.size(), 3u);
  EXPECT_EQ(column[2].Center(), (CadPoint{1, 1 - 3 * 0.25, 0}));

  // A 1x1x1 array, a zero count or a null entity gives no copies.
  EXPECT_TRUE(dot.ArrayRectangular(1, 1, 1, 1, 1, 1).empty());
  EXPECT_TRUE(dot.ArrayRectangular(0, 5, 1, 1, 1, 1).empty());
  EXPECT_TRUE(Entity().ArrayRectangular(2, 2, 1, 1, 1, 1).empty());
}

TEST_F(AutomationTest, MirrorAddsAnExactCopyAndKeepsTheOriginal) {
  Entity bar = ms->AddLightweightPolyline({0.1, 0.2, 0.4, 0.5});
  bar.setConstantWidth(0.05);
  // Mirroring across the vertical line x = 7.3 maps each x to 2*7.3 - x and keeps y and the width.
  const Entity copy = bar.Mirror({7.3, 0, 0}, {7.3, 1, 0});
  ASSERT_FALSE(copy.isNull());
  EXPECT_EQ(ms->Count(), 2u);
  const PolylineData p = doc->drawing().polyline(copy.id());
  EXPECT_EQ(p.vertices[0], 2 * 7.3 - 0.1);
  EXPECT_EQ(p.vertices[2], 2 * 7.3 - 0.4);
  EXPECT_EQ(p.vertices[3], 0.5);
  EXPECT_EQ(p.constantWidth, 0.05);
  EXPECT_EQ(bar.Center(), (CadPoint{0.1, 0.2, 0}));

  // The two points differ only in z, so they give no axis in plan and no copy is made.
  EXPECT_TRUE(bar.Mirror({1, 1, 0}, {1, 1, 5}).isNull());  // no axis
  EXPECT_EQ(ms->Count(), 2u);
}

TEST_F(AutomationTest, UtilityPromptsThroughTheWindow) {
  // GetPoint answers from the points queue: a point, then nullopt as a cancel, then nullopt again
  // once the queue is empty; each prompt is recorded.
  host.points = {CadPoint{3, 4, 5}, std::nullopt};
  EXPECT_EQ(doc->utility()->GetPoint("请选择起始点:"), (CadPoint{3, 4, 5}));
  EXPECT_EQ(doc->utility()->GetPoint("again"), std::nullopt);
  EXPECT_EQ(doc->utility()->GetPoint("empty queue"), std::nullopt);
  EXPECT_EQ(host.prompts, (QStringList{"请选择起始点:", "again", "empty queue"}));

  doc->utility()->Prompt("一行提示");
  EXPECT_EQ(host.lines.last(), "一行提示");

  // From (1,2,3) at pi/2 and distance 2: x = 1 + 2cos(pi/2), which is 1 within rounding, y = 2 + 2
  // = 4, and z is kept.
  const CadPoint p = doc->utility()->PolarPoint({1, 2, 3}, M_PI / 2, 2);
  EXPECT_NEAR(p.x, 1, 1e-15);
  EXPECT_EQ(p.y, 4);
  EXPECT_EQ(p.z, 3);

  // An Application without a host has no window: GetPoint returns nullopt.
  Application bare;
  Document* lone = bare.documents()->Add();
  EXPECT_EQ(lone->utility()->GetPoint("x"), std::nullopt);
  lone->utility()->Prompt("nobody listens");  // no window: nothing happens
}

TEST_F(AutomationTest, SendCommandRegeneratesEchoesAndAnswersUnknownCommands) {
  struct Case {
    QString text;
    int regenerations;
    QStringList lines;
  };
  // "re" regenerates in any letter case, whether it ends in \r or \n; each command is echoed,
  // empty text or a bare return does nothing, an unknown command is echoed and then answered, and
  // several commands split by returns run in order.
  const Case cases[] = {
      {"re\r", 1, {"命令: re"}},
      {"re\n", 1, {"命令: re"}},
      {"RE\r", 1, {"命令: RE"}},
      {"", 0, {}},
      {"\r", 0, {}},
      {"zoom\r", 0, {"命令: zoom", "未知命令"}},
      {"re\rfoo\r", 1, {"命令: re", "命令: foo", "未知命令"}},
  };
  for (const Case& c : cases) {
    host.lines.clear();
    host.regenerateCount = 0;
    doc->SendCommand(c.text);
    EXPECT_EQ(host.regenerateCount, c.regenerations) << c.text.toStdString();
    EXPECT_EQ(host.lines, c.lines) << c.text.toStdString();
  }
}

TEST_F(AutomationTest, SendCommandHandsOtherCommandsToTheWindowWhole) {
  // A handler that returns true takes the command whole, inner spaces kept and the trailing return
  // stripped, and no unknown-command line follows.
  host.commandHandler = [](Document&, const QString& cmd) { return cmd.startsWith("LDGL"); };
  doc->SendCommand("LDGL  x\r");
  EXPECT_EQ(host.commands, QStringList{"LDGL  x"});
  EXPECT_FALSE(host.lines.contains("未知命令"));
}

TEST_F(AutomationTest, UpdateAndApplicationMembersReachTheWindow) {
  Entity e = ms->AddCircle({0, 0, 0}, 1);
  e.Update();
  // Update on a null Entity does not reach the host, so only one change is counted.
  Entity().Update();
  EXPECT_EQ(host.entitiesChangedCount, 1);

  app.setVisible(true);
  EXPECT_TRUE(host.visible);
  app.setWindowState(3);
  EXPECT_EQ(host.windowState, 3);
  EXPECT_EQ(app.HWND(), host.handle);
  app.ZoomExtents();
  EXPECT_EQ(host.zoomExtentsCount, 1);
}

TEST_F(AutomationTest, DocumentsAddAndOpen) {
  QTemporaryDir dir;
  const QString good = dir.filePath("plate.dxf");
  {
    Drawing d;
    d.addCircle(1, 2, 0, 0.5);
    ASSERT_TRUE(saveDxf(d, good, nullptr));
  }
  const QString bad = dir.filePath("notes.dxf");
  ASSERT_TRUE(wroteFile(bad, "this is not a drawing\n"));

  Document* first = app.ActiveDocument();
  ms->AddCircle({0, 0, 0}, 1);
  // A file that is not a drawing gives null and one error naming the path with native separators;
  // the active document, its content and the count stay unchanged.
  EXPECT_EQ(app.documents()->Open(bad), nullptr);
  ASSERT_EQ(host.errors.size(), 1);
  EXPECT_TRUE(host.errors[0].contains(QDir::toNativeSeparators(bad))) << host.errors[0].toStdString();
  EXPECT_EQ(app.ActiveDocument(), first);
  EXPECT_EQ(first->drawing().count(), 1u);
  EXPECT_EQ(app.documents()->Count(), 1);

  // A successful open becomes the active document, keeps its path, shows the file name and starts
  // unmodified.
  Document* opened = app.documents()->Open(good);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(app.ActiveDocument(), opened);
  EXPECT_EQ(opened->path(), good);
  EXPECT_EQ(opened->displayName(), "plate.dxf");
  EXPECT_FALSE(opened->isModified());
  EXPECT_EQ(opened->drawing().circle(0).radius, 0.5);

  Document* fresh = app.documents()->Add();
  EXPECT_EQ(app.ActiveDocument(), fresh);
  EXPECT_EQ(fresh->drawing().count(), 0u);
  EXPECT_TRUE(fresh->path().isEmpty());
  // Three documents: the fixture's, the opened one and the new one; the failed open added none.
  EXPECT_EQ(app.documents()->Count(), 3);
}

TEST_F(AutomationTest, CloseAsksBeforeLosingChanges) {
  QTemporaryDir dir;
  // Unmodified: closes without a question.
  EXPECT_TRUE(doc->Close());
  EXPECT_EQ(host.askSaveCount, 0);
  EXPECT_EQ(app.ActiveDocument(), nullptr);

  Document* d = app.documents()->Add();
  d->modelSpace()->AddCircle({0, 0, 0}, 1);
  EXPECT_TRUE(d->isModified());

  // Each entry in saveAnswers answers one save question: 2 cancels, 0 saves and 1 discards.
  host.saveAnswers = {2};  // cancel
  EXPECT_FALSE(d->Close());
  EXPECT_EQ(app.ActiveDocument(), d);

  host.saveAnswers = {0};  // save, but there is nowhere to save it
  d->setPath(dir.filePath("missing-folder/plate.dxf"));
  // Saving into a missing folder fails, so the close is refused, the document stays modified and
  // one error is reported.
  EXPECT_FALSE(d->Close());
  EXPECT_EQ(app.ActiveDocument(), d);
  EXPECT_TRUE(d->isModified());
  EXPECT_EQ(host.errors.size(), 1);

  host.saveAnswers = {0};
  const QString path = dir.filePath("plate.dxf");
  d->setPath(path);
  EXPECT_TRUE(d->Close());
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(app.documents()->Count(), 0);

  Document* e = app.documents()->Add();
  e->modelSpace()->AddCircle({0, 0, 0}, 1);
  host.saveAnswers = {1};  // don't save
  EXPECT_TRUE(e->Close());
  // Four questions were asked: cancel, the failed save, the successful save and the discard; the
  // unmodified close asked none.
  EXPECT_EQ(host.askSaveCount, 4);

  // Saving marks it clean; setModified(true) marks it changed without an edit.
  Document* f = app.documents()->Add();
  f->setModified(true);
  EXPECT_TRUE(f->isModified());
  f->setModified(false);
  EXPECT_FALSE(f->isModified());
}
