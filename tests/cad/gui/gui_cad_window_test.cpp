/*
 * Drives the CAD main window end to end inside a real QApplication. Each fixture test builds a
 * shown CadWindow wired to a ScriptedInteraction that supplies canned message, open and save
 * answers, then feeds it synthetic Qt key, mouse and wheel events. getPoint runs its own event
 * loop and returns only once a click, typed point, Escape or close arrives, so point tests queue
 * their input with a zero-delay timer before calling it. That queued action then runs inside the
 * prompt's loop. Other tests cover command-line echo, repaint batching, pan and zoom,
 * new/open/save with the modified-drawing question, and the launcher.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <sys/stat.h>

#include "cad/drawing.h"
#include "cad/dxf_writer.h"
#include "cad/gui/cad_window.h"
#include "cad/gui/command_line.h"
#include "cad/gui/drawing_view.h"
#include "common/numbers.h"
#include "common/scripted_interaction.h"

using namespace parvel;
using namespace parvel::cad;

namespace {

// Returns the process-wide QApplication, reusing one that already exists and otherwise creating
// one that is never deleted; argc and argv are static because QApplication requires them to stay
// valid for its whole lifetime.
QApplication& qtApp() {
  static int argc = 1;
  static char name[] = "gui_cad_window_test";
  static char* argv[] = {name, nullptr};
  // A function-local static is initialised once, so every SetUp and the launcher test share the
  // same instance.
  static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

// Runs `action` once the point prompt's own event loop is running.
void whileWaiting(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

// Checks done before each wait, so an already-true condition returns at once; otherwise it
// processes events in slices of up to 20 ms and gives up with false after ms milliseconds. Used
// for effects that arrive on queued events, such as title updates, deferred repaints or a deferred
// close.
bool waitUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class GuiCadWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    qtApp();
    window = std::make_unique<CadWindow>();
    // Installed before any action that can ask a question, so messages and file dialogs consume
    // the scripted answers instead of opening modal dialogs.
    window->setInteraction(&ui);
    window->resize(800, 600);
    window->show();
    // Waiting for exposure means later toScreen/toDrawing mappings and grabs run against a shown,
    // laid-out view.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override {
    // Nothing left to ask about when the fixture goes away.
    for (const auto& doc : window->application()->allDocuments()) doc->setModified(false);
  }
  // Dereferences the active document without a check; every test relies on the window always
  // having one.
  Document& doc() { return *window->application()->ActiveDocument(); }
  QLineEdit* input() { return window->commandLineWidget()->input(); }
  QStringList history() { return window->commandLineWidget()->history(); }
  // An empty text sends Return alone, which the editing test uses to end a selection.
  void type(const QString& text) {
    QTest::keyClicks(input(), text);
    QTest::keyClick(input(), Qt::Key_Return);
  }

  // Declared before window, so it is destroyed after it (members die in reverse order) while the
  // window still holds a pointer to it.
  ScriptedInteraction ui;
  std::unique_ptr<CadWindow> window;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(GuiCadWindow, StartsWithOneEmptyDrawingAndItsTitle) {
  Application* app = window->application();
  EXPECT_EQ(app->documents()->Count(), 1);
  EXPECT_EQ(doc().drawing().count(), 0u);
  // Adding an entity marks the drawing modified; the title gains its trailing '*' on a later
  // event, hence waitUntil.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Parvel CAD - ") + doc().displayName());
  // A plate-sized view from the origin, so a field drawn there is seen at once.
  const QRectF visible = window->view()->transform().visibleRect();
  EXPECT_GE(visible.width(), 100);
  EXPECT_LE(visible.width(), 125);
  EXPECT_TRUE(visible.contains(QPointF(0, 0)));
  doc().modelSpace()->AddCircle({1, 1, 0}, 1);
  EXPECT_TRUE(waitUntil([&] { return window->windowTitle().endsWith('*'); }));
}

TEST_F(GuiCadWindow, GetPointTakesALeftClickInTheView) {
  DrawingView* view = window->view();
  const QPoint pixel(123, 77);
  // Computed with the view's own mapping before the click, so the check proves getPoint converts
  // the pixel the same way and sets z to zero.
  const QPointF expected = view->toDrawing(QPointF(pixel));
  whileWaiting([&] { QTest::mouseClick(view, Qt::LeftButton, {}, pixel); });
  const auto point = doc().utility()->GetPoint(QStringLiteral("请选择起始点:"));
  ASSERT_TRUE(point.has_value());
  EXPECT_NEAR(point->x, expected.x(), 1e-9);
  EXPECT_NEAR(point->y, expected.y(), 1e-9);
  EXPECT_EQ(point->z, 0);
  EXPECT_TRUE(history().contains(QStringLiteral("请选择起始点:")));
  EXPECT_FALSE(window->isWaitingForPoint());
}

TEST_F(GuiCadWindow, GetPointTakesATypedPoint) {
  whileWaiting([&] { type(QStringLiteral("3,4")); });
  // Two coordinates give z = 0; the second prompt below keeps a typed third coordinate, and keypad
  // Enter is accepted like Return.
  EXPECT_EQ(window->getPoint(QStringLiteral("请输入起始点:")), (CadPoint{3, 4, 0}));

  // Keys typed in the view go to the command line as well.
  whileWaiting([&] {
    QTest::keyClicks(window->view(), QStringLiteral("1.5,-2,7"));
    QTest::keyClick(input(), Qt::Key_Enter);
  });
  EXPECT_EQ(window->getPoint(QStringLiteral("请输入起始点:")), (CadPoint{1.5, -2, 7}));
}

TEST_F(GuiCadWindow, MalformedTypedPointSaysSoAndKeepsWaiting) {
  whileWaiting([&] {
    // The semicolon is rejected, the prompt stays active, and the second line typed in the same
    // queued action is what getPoint returns; exactly one error line reaches the history.
    type(QStringLiteral("3;4"));
    EXPECT_TRUE(window->isWaitingForPoint());
    type(QStringLiteral("5,6"));
  });
  EXPECT_EQ(window->getPoint(QStringLiteral("请输入起始点:")), (CadPoint{5, 6, 0}));
  EXPECT_TRUE(history().filter(QStringLiteral("格式无效")).size() == 1) << history().join('\n').toStdString();
}

TEST_F(GuiCadWindow, EscapeCancelsThePointPrompt) {
  whileWaiting([&] { QTest::keyClick(window->view(), Qt::Key_Escape); });
  EXPECT_FALSE(window->getPoint(QStringLiteral("请输入起始点:")).has_value());

  // Escape on the command line with half-typed text cancels as well and also empties the input.
  whileWaiting([&] {
    QTest::keyClicks(input(), QStringLiteral("1,"));
    QTest::keyClick(input(), Qt::Key_Escape);
  });
  EXPECT_FALSE(window->getPoint(QStringLiteral("请输入起始点:")).has_value());
  EXPECT_TRUE(input()->text().isEmpty());
}

TEST_F(GuiCadWindow, ASecondPromptWhileOneWaitsIsRefused) {
  // Starts with a value so that an empty result proves the nested call really returned nothing
  // rather than never being assigned.
  std::optional<CadPoint> inner = CadPoint{9, 9, 9};
  whileWaiting([&] {
    // The nested prompt is refused immediately instead of waiting, so the typed point afterwards
    // still answers the outer prompt.
    inner = window->getPoint(QStringLiteral("again"));
    type(QStringLiteral("1,2"));
  });
  EXPECT_EQ(window->getPoint(QStringLiteral("first")), (CadPoint{1, 2, 0}));
  EXPECT_FALSE(inner.has_value());
}

TEST_F(GuiCadWindow, ClosingTheWindowWhileWaitingCancels) {
  whileWaiting([&] { window->close(); });
  EXPECT_FALSE(window->getPoint(QStringLiteral("请输入起始点:")).has_value());
  // The close itself follows once the waiting command has ended.
  EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

TEST_F(GuiCadWindow, CommandsAreEchoedAndAnswered) {
  doc().SendCommand(QStringLiteral("foo"));
  // An unknown command adds two lines, the echo and the unknown-command answer, whether sent by
  // the document or typed.
  EXPECT_EQ(history().mid(history().size() - 2),
            QStringList({QStringLiteral("命令: foo"), QStringLiteral("未知命令")}));

  type(QStringLiteral("bar"));
  EXPECT_EQ(history().mid(history().size() - 2),
            QStringList({QStringLiteral("命令: bar"), QStringLiteral("未知命令")}));

  const int before = window->view()->renderCount();
  type(QStringLiteral("re"));
  EXPECT_EQ(history().last(), QStringLiteral("命令: re"));
  // The regenerate command paints on a later event, so the render count is polled rather than read
  // at once.
  EXPECT_TRUE(waitUntil([&] { return window->view()->renderCount() > before; }));

  const int lines = history().size();
  // Empty input, typed or sent, adds no history line at all.
  type(QString());
  doc().SendCommand(QString());
  EXPECT_EQ(history().size(), lines);

  doc().utility()->Prompt(QStringLiteral("Parvel 网点设计"));
  EXPECT_EQ(history().last(), QStringLiteral("Parvel 网点设计"));
}

TEST_F(GuiCadWindow, TypedCommandsReachTheCommandHandler) {
  QStringList asked;
  // The handler sees the trimmed command; returning true marks it handled. "  LDGL " reaches it as
  // "LDGL" and gets only its echo, while "other" returns false and so is followed by the
  // unknown-command answer, giving the last three lines checked below.
  window->setCommandHandler([&](Document&, const QString& command) {
    asked << command;
    return command == QLatin1String("LDGL");
  });
  type(QStringLiteral("  LDGL "));
  type(QStringLiteral("other"));
  EXPECT_EQ(asked, QStringList({QStringLiteral("LDGL"), QStringLiteral("other")}));
  EXPECT_EQ(history().mid(history().size() - 3),
            QStringList({QStringLiteral("命令: LDGL"), QStringLiteral("命令: other"), QStringLiteral("未知命令")}));
}

TEST_F(GuiCadWindow, ManyUpdatesRepaintOnce) {
  QCoreApplication::processEvents();
  // Waits for the first paint so the baseline count is stable before the burst.
  ASSERT_TRUE(waitUntil([&] { return window->view()->renderCount() > 0; }));
  const int before = window->view()->renderCount();
  Entity e = doc().modelSpace()->AddCircle({10, 10, 0}, 2);
  // Ten thousand synchronous updates must be coalesced: none paints inside the loop, at least one
  // paint follows, and 300 ms later at most two have happened.
  for (int i = 0; i < 10000; ++i) e.Update();
  EXPECT_EQ(window->view()->renderCount(), before);  // nothing painted inside the calls
  EXPECT_TRUE(waitUntil([&] { return window->view()->renderCount() > before; }));
  QTest::qWait(300);
  EXPECT_LE(window->view()->renderCount(), before + 2);
}

TEST_F(GuiCadWindow, ViewPansZoomsAndFitsExtents) {
  DrawingView* view = window->view();
  doc().modelSpace()->AddCircle({100, 50, 0}, 5);
  doc().modelSpace()->AddCircle({300, 250, 0}, 5);
  // Circles of radius 5 at (100,50) and (300,250) span x 95..305 and y 45..255, a 210 x 210 box;
  // the fit must contain it yet stay under 262.5 units (210 * 1.25) tall.
  window->application()->ZoomExtents();
  const ViewTransform fitted = view->transform();
  const QRectF visible = fitted.visibleRect();
  EXPECT_TRUE(visible.contains(QRectF(95, 45, 210, 210)));
  EXPECT_LT(visible.height(), 210 * 1.25);  // fitted, not merely inside

  // The wheel zooms about the cursor.
  const QPointF cursor(200, 150);
  const QPointF under = view->toDrawing(cursor);
  // An angle delta of 120 is one wheel notch forward; the scale must grow while the drawing point
  // under the cursor stays at the cursor, checked below.
  QWheelEvent wheel(cursor, view->mapToGlobal(cursor), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_GT(view->transform().scale, fitted.scale);

  // The status bar follows the cursor in drawing units.
  QTest::mouseMove(view, QPoint(50, 60));
  const QPointF at = view->toDrawing(QPointF(50, 60));
  QStringList shown;
  for (QLabel* label : window->statusBar()->findChildren<QLabel*>()) shown << label->text();
  // The status label shows the cursor position as "x, y" with four decimals via toFixed.
  EXPECT_TRUE(shown.contains(toFixed(at.x(), 4) + QStringLiteral(", ") + toFixed(at.y(), 4))) << shown.join('|').toStdString();
  EXPECT_NEAR(view->toScreen(under).x(), cursor.x(), 1e-6);
  EXPECT_NEAR(view->toScreen(under).y(), cursor.y(), 1e-6);

  // A middle-button drag moves the picture with the mouse.
  const QPointF grabbed = view->toDrawing(QPointF(300, 300));
  QTest::mousePress(view, Qt::MiddleButton, {}, QPoint(300, 300));
  QTest::mouseMove(view, QPoint(340, 280));
  QTest::mouseRelease(view, Qt::MiddleButton, {}, QPoint(340, 280));
  EXPECT_NEAR(view->toScreen(grabbed).x(), 340, 1e-6);
  EXPECT_NEAR(view->toScreen(grabbed).y(), 280, 1e-6);
}

TEST_F(GuiCadWindow, ViewPaintsTheDrawing) {
  doc().modelSpace()->AddCircle({0, 0, 0}, 10);
  window->zoomExtents();
  QTest::qWait(50);
  const QImage shot = window->view()->grab().toImage();
  const double dpr = shot.devicePixelRatio();  // device pixels on a scaled screen
  // Screen mapping is in logical pixels while the grabbed image is in device pixels, so positions
  // are multiplied by the image's ratio.
  const QPointF top = window->view()->toScreen(QPointF(0, 10)) * dpr;
  int dark = 0;
  // Takes the darkest of five vertically adjacent pixels at the circle's top, tolerating a pixel
  // or two of rounding; darkness above 128 means the outline was drawn.
  for (int dy = -2; dy <= 2; ++dy) dark = std::max(dark, 255 - qGray(shot.pixel(int(top.x()), int(top.y()) + dy)));
  EXPECT_GT(dark, 128);
  const QPointF centre = window->view()->toScreen(QPointF(0, 0)) * dpr;
  // The centre of an outline circle stays pure white.
  EXPECT_EQ(qGray(shot.pixel(centre.toPoint())), 255);
}

TEST_F(GuiCadWindow, WindowMembersOfTheAutomation) {
  Application* app = window->application();
  EXPECT_NE(app->HWND(), 0);
  app->setWindowState(3);
  // The maximize request takes effect asynchronously, while the visibility changes below are
  // checked at once.
  EXPECT_TRUE(waitUntil([&] { return window->isMaximized(); }));
  app->setVisible(false);
  EXPECT_FALSE(window->isVisible());
  app->setVisible(true);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(GuiCadWindow, ModifiedDrawingClosedWithCancelStays) {
  doc().modelSpace()->AddCircle({1, 2, 0}, 3);
  // Each queued answer is consumed by one question. Cancel makes close return false and leaves the
  // drawing and its modified flag untouched.
  ui.messageAnswers = {MessageAnswer::Cancel};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("图形已修改，是否保存？"));
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(doc().drawing().count(), 1u);
  EXPECT_TRUE(doc().isModified());

  // 新建 asks as well; cancel keeps the drawing.
  ui.messageAnswers = {MessageAnswer::Cancel};
  window->newDrawing();
  EXPECT_EQ(doc().drawing().count(), 1u);

  // Don't save: the window closes and the application goes on with an empty drawing.
  ui.messageAnswers = {MessageAnswer::No};
  EXPECT_TRUE(window->close());
  EXPECT_EQ(window->application()->documents()->Count(), 1);
  EXPECT_EQ(doc().drawing().count(), 0u);
}

TEST_F(GuiCadWindow, SavingAskedOnCloseWritesTheFile) {
  doc().modelSpace()->AddCircle({1, 2, 0}, 3);
  const QString path = dir.filePath(QStringLiteral("plate"));
  ui.messageAnswers = {MessageAnswer::Yes};
  // The chosen path has no extension, and the saved file gets ".dxf" appended.
  ui.saveAnswers = {path};
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(QFile::exists(path + QStringLiteral(".dxf")));
  EXPECT_EQ(ui.fileRequests.at(0).filter, QStringLiteral("DXF文件 (*.dxf)"));
}

TEST_F(GuiCadWindow, SaveAndOpenReplaceTheDrawing) {
  doc().modelSpace()->AddCircle({1, 2, 0}, 3);
  doc().modelSpace()->AddCircle({5, 2, 0}, 1);
  const QString path = dir.filePath(QStringLiteral("two.dxf"));
  ui.saveAnswers = {path};
  ASSERT_TRUE(window->saveDrawingAs());
  EXPECT_FALSE(doc().isModified());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Parvel CAD - two.dxf"));

  // The successful save cleared the modified flag, so a new drawing replaces it without any
  // question.
  window->newDrawing();  // nothing unsaved: no question
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(doc().drawing().count(), 0u);
  EXPECT_EQ(window->application()->documents()->Count(), 1);

  doc().modelSpace()->AddCircle({0, 0, 0}, 1);
  // No discards the unsaved circle; the opened file's two circles replace it in the same single
  // document, and the title shows the file name without '*'.
  ui.messageAnswers = {MessageAnswer::No};
  ui.openAnswers = {path};
  window->openDrawing();
  EXPECT_EQ(doc().drawing().count(), 2u);
  EXPECT_EQ(doc().path(), path);
  EXPECT_FALSE(doc().isModified());
  EXPECT_EQ(window->application()->documents()->Count(), 1);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Parvel CAD - two.dxf"));
}

TEST_F(GuiCadWindow, OpeningCountsSkippedEntitiesOnTheCommandLine) {
  const QString path = dir.filePath(QStringLiteral("other.dxf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // One CIRCLE centred (1,2) with radius 3 and one TEXT; only the circle is loaded, the history
  // reports one skipped entity, and the view is fitted to the circle's box x -2..4, y -1..5.
  f.write("0\nSECTION\n2\nENTITIES\n"
          "0\nCIRCLE\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n"
          "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nnote\n"
          "0\nENDSEC\n0\nEOF\n");
  f.close();
  ASSERT_TRUE(window->openDrawingFile(path));
  EXPECT_EQ(doc().drawing().count(), 1u);
  EXPECT_EQ(history().filter(QStringLiteral("1")).filter(QStringLiteral("跳过")).size(), 1)
      << history().join('\n').toStdString();
  EXPECT_TRUE(window->view()->transform().visibleRect().contains(QRectF(-2, -1, 6, 6)));
}

TEST_F(GuiCadWindow, DrawingsAtTheEdgeOfTheNumbersOpenAndPaint) {
  // Each body puts centres, ends, radii or bulged vertices near the largest double; opening,
  // fitting and grabbing must still succeed.
  const QByteArray bodies[] = {
      "0\nCIRCLE\n10\n0\n20\n0\n40\n1e308\n",
      "0\nCIRCLE\n10\n-1e308\n20\n0\n40\n1\n0\nCIRCLE\n10\n1e308\n20\n0\n40\n1\n",
      "0\nLINE\n10\n-1e308\n20\n0\n11\n1e308\n21\n0\n",
      "0\nARC\n10\n1e308\n20\n-1e308\n40\n1e308\n50\n10\n51\n300\n",
      "0\nLWPOLYLINE\n90\n3\n10\n-1e308\n20\n-1e308\n42\n0.5\n10\n1e308\n20\n1e308\n10\n0\n20\n1\n",
  };
  const QString path = dir.filePath(QStringLiteral("far.dxf"));
  for (const QByteArray& body : bodies) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n");
    f.close();
    // Cleared before each open so no save question is asked, since no answers are queued.
    doc().setModified(false);
    ASSERT_TRUE(window->openDrawingFile(path)) << body.toStdString();
    window->zoomExtents();
    EXPECT_FALSE(window->view()->grab().toImage().isNull());
    doc().setModified(false);
  }
}

TEST_F(GuiCadWindow, UnreadableFileLeavesTheDrawingAsItWas) {
  doc().modelSpace()->AddCircle({1, 2, 0}, 3);
  const QString path = dir.filePath(QStringLiteral("notes.dxf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("this is not a drawing\n");
  f.close();
  // The first message is the save question; No is answered, yet the failed load keeps the old
  // drawing and its modified flag, and the second message is an error naming the file.
  ui.messageAnswers = {MessageAnswer::No};
  EXPECT_FALSE(window->openDrawingFile(path));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].icon, MessageIcon::Error);
  EXPECT_TRUE(ui.messages[1].text.contains(QStringLiteral("notes.dxf"))) << ui.messages[1].text.toStdString();
  EXPECT_EQ(doc().drawing().count(), 1u);
  EXPECT_TRUE(doc().isModified());
  EXPECT_EQ(window->application()->documents()->Count(), 1);
}

TEST_F(GuiCadWindow, FailedSaveSaysSoAndKeepsTheDrawingModified) {
  doc().modelSpace()->AddCircle({1, 2, 0}, 3);
  // The folder does not exist, so the write fails; the path stays unset and the title keeps its
  // '*'.
  ui.saveAnswers = {dir.filePath(QStringLiteral("missing/folder/plate.dxf"))};
  EXPECT_FALSE(window->saveDrawing());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
  EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("plate.dxf")));
  EXPECT_TRUE(doc().isModified());
  EXPECT_TRUE(doc().path().isEmpty());
  EXPECT_TRUE(window->windowTitle().endsWith('*'));

  // Closing then asks; a save that fails again keeps the window open.
  ui.messageAnswers = {MessageAnswer::Yes};
  ui.saveAnswers = {dir.filePath(QStringLiteral("missing/folder/plate.dxf"))};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(doc().drawing().count(), 1u);
}

TEST_F(GuiCadWindow, SavingOverAPipeIsRefused) {
  doc().modelSpace()->AddCircle({1, 2, 0}, 3);
  const QString pipe = dir.filePath(QStringLiteral("pipe.dxf"));
  // A named pipe sits at the chosen name; saveDrawing must report an error naming it, and the path
  // is still not a regular file afterwards.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ui.saveAnswers = {pipe};
  EXPECT_FALSE(window->saveDrawing());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("pipe.dxf")));
  EXPECT_TRUE(doc().isModified());
  EXPECT_FALSE(QFileInfo(pipe).isFile());
}

TEST_F(GuiCadWindow, FileMenuWaitsWhileAPointIsAsked) {
  doc().modelSpace()->AddCircle({1, 2, 0}, 3);
  Document* before = &doc();
  // While a point is asked, the new and open requests do nothing: no question is shown, the
  // document stays the same, and the typed point still ends the prompt.
  whileWaiting([&] {
    window->newDrawing();
    ui.openAnswers = {dir.filePath(QStringLiteral("x.dxf"))};
    window->openDrawing();
    type(QStringLiteral("0,0"));
  });
  EXPECT_TRUE(window->getPoint(QStringLiteral("p")).has_value());
  EXPECT_EQ(&doc(), before);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(GuiCadLauncher, LaunchesOneWindow) {
  qtApp();
  Application* first = launchCadWindow();
  ASSERT_NE(first, nullptr);
  // A second launch returns the same Application, and launchedCadWindow gives the window that owns
  // it.
  EXPECT_EQ(launchCadWindow(), first);
  ASSERT_NE(launchedCadWindow(), nullptr);
  EXPECT_EQ(launchedCadWindow()->application(), first);
  ASSERT_NE(first->ActiveDocument(), nullptr);
}

TEST_F(GuiCadWindow, EditingCommandSelectsByDragAndUndoesWithCtrlZ) {
  // Two circles side by side; a left-to-right drag around the left one
  // selects it alone, a right-to-left drag touching both selects both.
  doc().modelSpace()->AddCircle({0, 0, 0}, 10);
  doc().modelSpace()->AddCircle({30, 0, 0}, 10);
  window->zoomExtents();
  QTest::qWait(20);
  DrawingView* view = window->view();
  // The move is sent as a raw QMouseEvent so it reports the left button held between press and
  // release.
  const auto drag = [view](QPointF fromDrawing, QPointF toDrawing) {
    const QPoint a = view->toScreen(fromDrawing).toPoint(), b = view->toScreen(toDrawing).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), view->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, b);
  };
  // The nested zero-delay timers order the steps: the drag first, then Enter ends the selection,
  // then "0.5" answers the command's next prompt once it is waiting.
  whileWaiting([&] {
    drag({-12, -12}, {12, 12});
    QTimer::singleShot(0, [&] {
      type(QString());  // Enter ends the selection
      QTimer::singleShot(0, [&] { type(QStringLiteral("0.5")); });
    });
  });
  // Scaling by 0.5 halves only the selected left circle: radius 10 becomes 5 and the right one
  // keeps 10.
  doc().SendCommand("casf\r");
  EXPECT_EQ(doc().drawing().circle(0).radius, 5);
  EXPECT_EQ(doc().drawing().circle(1).radius, 10);
  EXPECT_EQ(history().last(), QStringLiteral("局部网点缩放：已改动 1 个对象"));

  whileWaiting([&] {
    drag({25, 5}, {5, -5});  // crossing: touches both outlines
    QTimer::singleShot(0, [&] { type(QString()); });
  });
  doc().SendCommand("c2d\r");
  EXPECT_EQ(doc().drawing().type(0), EntityType::Polyline);
  EXPECT_EQ(doc().drawing().type(1), EntityType::Polyline);

  // Filled on screen: the middle of a dot is inked.
  QTest::qWait(50);
  window->regenerate();
  const QImage shot = view->grab().toImage();
  const QPointF centre = view->toScreen(QPointF(30, 0)) * shot.devicePixelRatio();
  // A dark pixel at the right dot's centre shows the polylines are drawn filled.
  EXPECT_LT(qGray(shot.pixel(centre.toPoint())), 128);

  // The first Ctrl+Z undoes the polyline conversion, the second undoes the scaling back to radius
  // 10, and Ctrl+Y redoes it to 5.
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc().drawing().type(1), EntityType::Circle);
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc().drawing().circle(0).radius, 10);
  QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(doc().drawing().circle(0).radius, 5);
}
