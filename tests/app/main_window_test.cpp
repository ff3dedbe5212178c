/*
 * Tests the main window against fakes. The Shell fixture builds ShellServices with a scripted
 * interaction and an optional headless CAD application. It adds switches for the tray and for
 * whether closing the CAD side succeeds, and a design-window table that knows only
 * LinearLayoutWindow and counts the windows it makes. Tests read the menus back as text and drive
 * toolbar actions and menu items by trigger. They check the outcome in the CAD host's counters and
 * lines, in the scripted messages, and in the config.ini bytes in the temporary program directory.
 * Start-up, saved geometry, the tray, design windows, the exit sequence and the About window with
 * its hover model are covered.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "../gui/qt_printers.h"

#include "app/about_window.h"
#include "app/typed_commands.h"
#include "cad/drawing.h"
#include "cad/gui/cad_window.h"
#include "cad/headless_host.h"
#include "common/scripted_interaction.h"
#include "gui/design_window.h"

using namespace parvel;

namespace {

// The menus as a designer would read them: one line per item, submenu items
// indented, separators as "----", flags after the text (Qt reports hidden
// actions as disabled too, so only shown items say whether they are enabled).
QString describe(const QMenu* menu, int depth = 0) {
  QString out;
  for (const QAction* a : menu->actions()) {
    // Two spaces per submenu level, so a sub-submenu item starts with four.
    out += QString(depth * 2, ' ');
    out += a->isSeparator() ? QStringLiteral("----") : a->text();
    if (!a->isVisible())
      out += " [hidden]";
    else if (!a->isEnabled())
      out += " [disabled]";
    out += '\n';
    if (a->menu()) out += describe(a->menu(), depth + 1);
  }
  return out;
}

// Each pair is a top-level menu title and its expected describe() text; an empty text means a menu
// with no items.
const char* const kExpectedMenus[][2] = {
    {"文件(&F)", "新建(N)\n打开(O)...\n关闭(C)\n"},
    {"查看(&V)", ""},
    {"网点设计(&D)",
     "参数智能布点(&A)...\n"
     "----\n"
     "单(双)面光源(&B)...\n"
     "----\n"
     "L型光源布点(&C)...\n"
     "渐变直线绘制(&D)... [hidden]\n"
     "----\n"
     "激光乱数布点(&E)...\n"
     "规则点转乱点(&F)\n"
     "乱点数据管理(&G)... [hidden]\n"
     "----\n"
     "网点变换(&H)\n"
     "  实心矩形->空心矩形(&O)\n"
     "  圆(椭圆)->多边形(&A)\n"
     "  正多边形->圆(&B)\n"
     "  空心圆->实心圆(&C)\n"
     "  实心圆->空心圆(&D)\n"
     "  椭圆转换多义线(&E) [hidden]\n"
     "----\n"
     "局部暗区调整(&I)\n"
     "局部网点缩放(&J)\n"
     "----\n"
     "网点设计管理(&K)\n"},
    {"实用工具(&T)",
     "网点数据转换(&A)\n"
     "  网点数据TXT文本导出(&D) [disabled]\n"
     "  LightTools文本导出(&F) [disabled]\n"
     "    半球型网点导出(&A) [disabled]\n"
     "    平底型网点导出(&B) [disabled]\n"
     "  网点数据XLS文件导出(&E) [hidden]\n"
     "  ---- [disabled]\n"
     "  TXT文本数据导入(&A) [disabled]\n"
     "  LightTools文本导入(&C) [disabled]\n"
     "    半球型网点导入(&A) [disabled]\n"
     "    平底型网点导入(&B) [disabled]\n"
     "  XLS文件数据导入(&B) [hidden]\n"
     "实用程序(&B) [hidden]\n"
     "  网点密度查寻(&C)\n"
     "  程序测试(&T)\n"
     "----\n"
     "移除尺寸标注(&D)\n"},
    {"帮助(&H)", "软件使用...\n网点设计知识...\n----\n关于(A)\n"},
    {"网点图面管理(&Q)", ""},
    {"查看对象", ""},
    {"托盘菜单", "显示主菜单\n----\n退出主程序\n"},
};

// A drawing window without a screen behind the CAD connection.
struct FakeCad {
  // host is declared before app, so it already exists when app is built with its address.
  cad::HeadlessHost host;
  cad::Application app{&host};
};

// A design window with one field, counting how often it was made.
class NoteForm : public DesignForm {
 public:
  NoteForm() : DesignForm("记事") { addEdit("编辑框_记事", "记事", ""); }
  // OK only hides the form, so the window and its field text outlive it.
  void ok(DesignContext&) override { hide(); }
};

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // programDir is the temporary directory, so config.ini, the database path and the help file
    // all resolve inside it.
    state.programDir = dir.path();
  }

  ShellServices services(FakeCad* cad = nullptr) {
    ShellServices s;
    s.ui = &ui;
    // A launcher is set only when a FakeCad is given.
    if (cad) s.launcher = [cad] { return &cad->app; };
    // These lambdas read the fixture fields at call time, so a test can change trayAvailable or
    // cadCloses after the window is built.
    s.trayAvailable = [this] { return trayAvailable; };
    s.closeCad = [this] { return cadCloses; };
    s.designWindows = [this](const QString& name) -> DesignWindowFactory {
      // Any other name gets an empty factory, which the shell treats as a window still to come.
      if (name != "LinearLayoutWindow") return {};
      return [this](DesignContext& context, QWidget* parent) -> QWidget* {
        ++windowsMade;
        return new DesignWindow(std::make_unique<NoteForm>(), context, parent);
      };
    };
    return s;
  }

  QByteArray config() const {
    QFile f(dir.filePath("config.ini"));
    // An absent file reads as <missing>, so a test can tell it from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  static QAction* item(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
      if (a->text() == text) return a;
    // A missing item is recorded as a test failure naming its text.
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
  }

  QTemporaryDir dir;
  ProcessState state;
  ScriptedInteraction ui;
  bool trayAvailable = true;
  bool cadCloses = true;
  int windowsMade = 0;
};

int screenRight() {
  // The right edge of the primary screen's available area, where a window that would stick out is
  // expected to be pulled back.
  const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
  return a.x() + a.width();
}

}  // namespace

TEST_F(Shell, ToolbarAndEveryMenuReadAsDefined) {
  MainWindow w(state, services());
  QStringList buttons;
  for (QAction* a : w.toolBar()->actions()) buttons << a->text();
  // The five toolbar actions by text, with the inner spaces of two labels kept.
  EXPECT_EQ(buttons, (QStringList{"网点设计", "实用工具", "帮   助", "菜单隐藏", "退   出"}));

  for (const auto& expected : kExpectedMenus) {
    QMenu* m = w.menu(QString::fromUtf8(expected[0]));
    ASSERT_NE(m, nullptr) << expected[0];
    // Each listed menu must exist but not show its own entry.
    EXPECT_FALSE(m->menuAction()->isVisible()) << expected[0] << " is a hidden top-level menu";
    EXPECT_EQ(describe(m), QString::fromUtf8(expected[1])) << expected[0];
  }
}

TEST_F(Shell, FirstThreeButtonsPopUpTheirMenus) {
  MainWindow w(state, services());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QString menus[] = {"网点设计(&D)", "实用工具(&T)", "帮助(&H)"};
  // The first three toolbar actions pop up the three menus in order; each is hidden again before
  // the next.
  for (int i = 0; i < 3; ++i) {
    w.toolBar()->actions()[i]->trigger();
    QMenu* m = w.menu(menus[i]);
    EXPECT_TRUE(m->isVisible()) << menus[i].toStdString();
    m->hide();
  }
}

TEST_F(Shell, StartConnectsTheDrawingWindowAndFixesPaths) {
  FakeCad cad;
  MainWindow w(state, services(&cad));
  EXPECT_EQ(w.windowTitle(), "PARVEL FOR AUTOCAD");
  EXPECT_EQ(state.cad.application(), &cad.app);
  // The fake host records the window state the shell set and how often the CAD window was brought
  // to front.
  EXPECT_EQ(cad.host.windowState, 3);
  EXPECT_GE(cad.host.bringToFrontCount, 1);
  // Both paths are derived from programDir.
  EXPECT_EQ(state.configPath, dir.path() + "/config.ini");
  EXPECT_EQ(state.database.path, dir.path() + "/data/Parvel.db");
  EXPECT_TRUE(state.database.password.isEmpty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Shell, StartWithoutCadTellsAndGoesOn) {
  ShellServices s = services();
  s.launcher = [] { return static_cast<cad::Application*>(nullptr); };
  MainWindow w(state, s);
  EXPECT_EQ(w.windowTitle(), "PARVEL FOR AUTOCAD");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith("CAD程序打开失败"));
  // A missing settings file: every value reads as 0 and the size rule lifts it.
  EXPECT_EQ(QRect(w.pos(), w.size()), QRect(0, 50, 62, 206));
}

TEST_F(Shell, GeometryIsSavedOnExitAndRestoredOnTheNextStart) {
  {
    MainWindow first(state, services());
    first.move(300, 120);
    first.resize(120, 320);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    EXPECT_TRUE(first.close());  // the close box runs the exit sequence
  }
  // The four values are written under [system] in left, top, width, height order with CRLF line
  // ends.
  EXPECT_EQ(config(), "[system]\r\nleft=300\r\ntop=120\r\nwidth=120\r\nheight=320\r\n");
  MainWindow second(state, services());
  EXPECT_EQ(QRect(second.pos(), second.size()), QRect(300, 120, 120, 320));

  // Written again by the exit button, over the same entries.
  second.move(310, 130);
  // Action 4 is the exit button; the second write replaces the four entries in place, so each
  // still appears once.
  second.toolBar()->actions()[4]->trigger();
  EXPECT_EQ(config(), "[system]\r\nleft=310\r\ntop=130\r\nwidth=120\r\nheight=320\r\n");
}

TEST_F(Shell, SavedGeometryOffTheScreenComesBack) {
  QFile f(dir.filePath("config.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // left=5000 lies beyond the right edge, and width 30 and height 40 are below the smallest size.
  f.write("[system]\r\nleft=5000\r\ntop=10\r\nwidth=30\r\nheight=40\r\n");
  f.close();
  MainWindow w(state, services());
  // The size is raised to 62 by 206 as with a missing file, top 10 is raised to 50, and x becomes
  // screenRight() - 62 so the right edge sits on the screen's.
  EXPECT_EQ(QRect(w.pos(), w.size()), QRect(screenRight() - 62, 50, 62, 206));

  // Made wider later on, the window moves back onto the screen.
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.resize(200, 300);
  QCoreApplication::processEvents();
  // After widening to 200 the right edge again lies on the screen's right edge.
  EXPECT_EQ(w.x() + w.width(), screenRight());
}

TEST_F(Shell, DesignWindowsAreMadeOnceKeepTheirFieldsAndGoAtExit) {
  FakeCad cad;
  MainWindow w(state, services(&cad));
  QAction* linear = item(w.menu("网点设计(&D)"), "单(双)面光源(&B)...");
  // Later counts are compared against this baseline.
  const int fronts = cad.host.bringToFrontCount;

  linear->trigger();
  QPointer<QWidget> window = w.designWindow("LinearLayoutWindow");
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  // Opening a design window brings the CAD window to front once.
  EXPECT_EQ(cad.host.bringToFrontCount, fronts + 1);
  auto* edit = window->findChild<QLineEdit*>("编辑框_记事");
  QTest::keyClicks(edit, "LGP-7");
  // Cancel hides the window without destroying it.
  window->findChild<QPushButton*>("按钮_取消")->click();
  EXPECT_FALSE(window->isVisible());

  linear->trigger();
  // A second trigger reuses the same window, so the factory ran once and the typed text is still
  // there.
  EXPECT_EQ(windowsMade, 1);
  EXPECT_EQ(w.designWindow("LinearLayoutWindow"), window.data());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(edit->text(), "LGP-7");

  // A window still to come: its item does nothing at all.
  item(w.menu("网点设计(&D)"), "参数智能布点(&A)...")->trigger();
  EXPECT_EQ(w.designWindow("SmartLayoutWindow"), nullptr);
  // The counter still rises after this trigger, to fronts + 2, though no window is made.
  EXPECT_EQ(cad.host.bringToFrontCount, fronts + 2);

  // After the exit sequence the shell no longer lists the window and it is hidden; the QPointer
  // turns null only once deferred deletes are delivered.
  EXPECT_TRUE(w.runExitSequence());
  EXPECT_FALSE(w.designWindow("LinearLayoutWindow"));
  EXPECT_FALSE(window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  // The exit sequence also drops the CAD connection.
  EXPECT_EQ(state.cad.application(), nullptr);
}

// The tray menu still answers while a design command waits on a message
// box; exiting from there must not pull the window from under its command.
TEST_F(Shell, ExitWhileADesignCommandWaitsLeavesTheCommandItsWindow) {
  struct Seen {
    bool windowStayed = false;
    QString note;
  } seen;
  struct AskingForm : DesignForm {
    AskingForm(Seen& seen, QPointer<QWidget>& window)
        : DesignForm("询问"), seen(seen), window(window) {
      addEdit("编辑框_记事", "记事", "LGP-9");
    }
    void ok(DesignContext& context) override {
      hide();
      context.ui.inform("网点已创建完毕！");
      // Checked after the message box returns, when the exit has already run inside it.
      seen.windowStayed = bool(window);
      if (seen.windowStayed) seen.note = text("编辑框_记事");
    }
    Seen& seen;
    QPointer<QWidget>& window;
  };
  // Chooses "退出主程序" while the message box is up.
  struct ExitingUi : ScriptedInteraction {
    // Runs the hook first, so the exit happens while the command is still waiting on its message.
    MessageAnswer message(const MessageRequest& request) override {
      if (whileAsking) whileAsking();
      return ScriptedInteraction::message(request);
    }
    std::function<void()> whileAsking;
  } exitingUi;

  QPointer<QWidget> window;
  ShellServices s = services();
  s.ui = &exitingUi;
  s.designWindows = [&](const QString&) -> DesignWindowFactory {
    return [&](DesignContext& context, QWidget* parent) -> QWidget* {
      return new DesignWindow(std::make_unique<AskingForm>(seen, window), context, parent);
    };
  };
  MainWindow w(state, s);
  // Set only after w exists, because the hook reaches into w's tray menu.
  exitingUi.whileAsking = [&] { item(w.menu("托盘菜单"), "退出主程序")->trigger(); };
  item(w.menu("网点设计(&D)"), "单(双)面光源(&B)...")->trigger();
  window = w.designWindow("LinearLayoutWindow");
  ASSERT_TRUE(window);

  window->findChild<QPushButton*>("按钮_确定")->click();
  // The window survived the exit that ran during the command, and its field still held the text.
  EXPECT_TRUE(seen.windowStayed);
  EXPECT_EQ(seen.note, "LGP-9");
  // Only the written config shows that the exit really ran.
  EXPECT_TRUE(config().startsWith("[system]\r\nleft="));  // the exit sequence did run

  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);  // gone once its command has ended
}

TEST_F(Shell, CancelledDrawingSaveKeepsEverythingRunning) {
  MainWindow w(state, services());
  item(w.menu("网点设计(&D)"), "单(双)面光源(&B)...")->trigger();
  QPointer<QWidget> window = w.designWindow("LinearLayoutWindow");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

  cadCloses = false;
  // With cadCloses false the close is refused; the tray's exit item then keeps the main window and
  // the design window, and writes no settings.
  EXPECT_FALSE(w.close());
  item(w.menu("托盘菜单"), "退出主程序")->trigger();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(window);
  EXPECT_EQ(config(), "<missing>");

  cadCloses = true;
  item(w.menu("托盘菜单"), "退出主程序")->trigger();
  // With cadCloses true the exit succeeds and the design window is deleted once deferred deletes
  // run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  EXPECT_TRUE(config().startsWith("[system]\r\nleft="));
}

TEST_F(Shell, HidingGoesToTheTrayAndALeftClickBringsTheWindowBack) {
  FakeCad cad;
  MainWindow w(state, services(&cad));
  w.move(200, 150);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

  w.toolBar()->actions()[3]->trigger();  // 菜单隐藏
  EXPECT_FALSE(w.isVisible());
  // The tray icon exists only once the window has been hidden to the tray.
  QSystemTrayIcon* tray = w.trayIcon();
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(tray->toolTip(), "Parvel导光板布点");
  EXPECT_EQ(tray->contextMenu(), w.menu("托盘菜单"));
  QList<QSize> sizes = tray->icon().availableSizes();
  // The tray icon must offer 16, 32, 48 and 64 pixel sizes.
  for (int s : {16, 32, 48, 64}) EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;

  const int fronts = cad.host.bringToFrontCount;
  // Emitting activated with Trigger stands in for a left click; the window reappears where it was
  // and CAD is brought to front.
  emit tray->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.pos(), QPoint(200, 150));
  EXPECT_EQ(cad.host.bringToFrontCount, fronts + 1);

  // "显示主菜单" shows the window as well.
  w.toolBar()->actions()[3]->trigger();
  item(w.menu("托盘菜单"), "显示主菜单")->trigger();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.pos(), QPoint(200, 150));

  // The tray stays; clicking it while the window is shown leaves the window
  // where the designer has moved it since.
  w.move(260, 180);
  emit tray->activated(QSystemTrayIcon::Trigger);
  item(w.menu("托盘菜单"), "显示主菜单")->trigger();
  // Neither the tray click nor the show item moves a visible window back to 200,150.
  EXPECT_EQ(w.pos(), QPoint(260, 180));
}

TEST_F(Shell, WithoutATrayHidingMinimises) {
  trayAvailable = false;
  MainWindow w(state, services());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.toolBar()->actions()[3]->trigger();
  // Without a tray the hide action minimises instead and no icon is made.
  EXPECT_TRUE(w.isMinimized());
  EXPECT_EQ(w.trayIcon(), nullptr);
}

TEST_F(Shell, DrawingItemsReachTheDrawingWindow) {
  FakeCad cad;
  MainWindow w(state, services(&cad));
  const int fronts = cad.host.bringToFrontCount;
  // This help item only brings CAD to front, with no message.
  item(w.menu("帮助(&H)"), "网点设计知识...")->trigger();
  EXPECT_EQ(cad.host.bringToFrontCount, fronts + 1);
  EXPECT_TRUE(ui.messages.empty());

  const int drawings = cad.app.documents()->Count();
  item(w.menu("文件(&F)"), "新建(N)")->trigger();
  EXPECT_EQ(cad.app.documents()->Count(), drawings + 1);
  item(w.menu("文件(&F)"), "关闭(C)")->trigger();
  EXPECT_EQ(cad.app.documents()->Count(), drawings);

  // nullopt scripts a cancelled open dialog: the request is recorded and no drawing is added.
  ui.openAnswers.push_back(std::nullopt);
  item(w.menu("文件(&F)"), "打开(O)...")->trigger();
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].filter, "CAD文件(*.dxf)");
  EXPECT_EQ(ui.fileRequests[0].defaultSuffix, "dxf");
  EXPECT_EQ(cad.app.documents()->Count(), drawings);
}

TEST_F(Shell, DotEditingItemsSendTheirLispLineAndTheDrawingRunsIt) {
  FakeCad cad;
  MainWindow w(state, services(&cad));
  cad::Drawing& d = cad.app.ActiveDocument()->drawing();
  d.addCircle(0, 0, 0, 1);
  const int fronts = cad.host.bringToFrontCount;
  // host.texts feeds, in order, the text prompts the two commands read.
  cad.host.texts = {"ALL", "", "ALL", ""};
  item(item(w.menu("网点设计(&D)"), "网点变换(&H)")->menu(), "空心圆->实心圆(&C)")->trigger();
  // The first command turns circle 0 into a polyline and the second turns it back.
  EXPECT_EQ(d.type(0), cad::EntityType::Polyline);
  item(item(w.menu("网点设计(&D)"), "网点变换(&H)")->menu(), "实心圆->空心圆(&D)")->trigger();
  EXPECT_EQ(d.type(0), cad::EntityType::Circle);
  EXPECT_EQ(cad.host.bringToFrontCount, fronts + 2);
  // The line names the program directory, every backslash doubled.
  const QString sent = QStringLiteral("命令: (load\"") + state.programDir + QStringLiteral("\\\\parvel.vlx\")(c:c2d)");
  EXPECT_TRUE(cad.host.lines.contains(sent)) << cad.host.lines.join('\n').toStdString();
  // No line may report an unknown command.
  EXPECT_FALSE(cad.host.lines.contains("未知命令"));
}

TEST_F(Shell, ProgramTestDrawsItsGridFromThePickedCorner) {
  FakeCad cad;
  MainWindow w(state, services(&cad));
  // The scripted answer to the start-point prompt.
  cad.host.points.push_back(cad::CadPoint{1, 2, 0});
  const MenuItem* test = nullptr;
  // The item is found two levels deep in the menu tree and run directly rather than by trigger.
  for (const MenuItem& tools : findMenu("实用工具(&T)")->items)
    for (const MenuItem& m : tools.items)
      if (m.command == MenuCommand::DotGridTest) test = &m;
  ASSERT_NE(test, nullptr);
  w.run(*test);
  EXPECT_EQ(cad.host.prompts.last(), QStringLiteral("请输入起始点:"));
  // The grid drawn from that corner must leave exactly 82 entities in model space.
  EXPECT_EQ(cad.app.ActiveDocument()->modelSpace()->Count(), 82u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Shell, LibraryTypedByNameOpensFromTheRegistry) {
  FakeCad cad;
  ShellServices s = services(&cad);
  // A null table makes the shell use the program's own windows, which include
  // RandomDotLibraryWindow.
  s.designWindows = nullptr;  // the program's own table of windows
  MainWindow w(state, s);
  // The typed name ldgl must resolve to a menu item, which run then opens.
  ASSERT_TRUE(runTypedCommand("ldgl", [&w](const MenuItem& item) { w.run(item); }, nullptr));
  QWidget* library = w.designWindow("RandomDotLibraryWindow");
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(library->isVisible());
  EXPECT_EQ(library->windowTitle(), "乱点数据管理");
  // No database file in this program directory: the window says so and opens.
  ASSERT_FALSE(ui.messages.empty());
  // With no database file in the program directory, the window still opens after the connection
  // error message.
  EXPECT_EQ(ui.messages.back().text, "数据库连接错误！");
}

TEST_F(Shell, AChangedDrawingIsOfferedForSavingBeforeParvelEnds) {
  cad::CadWindow cadWindow;
  ScriptedInteraction cadUi;
  cadWindow.setInteraction(&cadUi);
  ShellServices s = services();
  s.launcher = [&cadWindow] { return cadWindow.application(); };
  // closeCad returns whatever the real CAD window's close returns, and that close asks about the
  // changed drawing.
  s.closeCad = [&cadWindow] { return cadWindow.close(); };
  MainWindow w(state, s);
  cadWindow.application()->ActiveDocument()->modelSpace()->AddCircle({0, 0, 0}, 1);
  ASSERT_TRUE(cadWindow.application()->ActiveDocument()->isModified());

  // Cancel on the save question aborts the exit: CAD stays connected and no settings are written.
  cadUi.messageAnswers.push_back(MessageAnswer::Cancel);
  EXPECT_FALSE(w.runExitSequence());
  EXPECT_EQ(cadUi.messages.size(), 1u);
  EXPECT_EQ(state.cad.application(), cadWindow.application());
  EXPECT_EQ(config(), "<missing>");

  cadUi.messageAnswers.push_back(MessageAnswer::No);  // don't save
  EXPECT_TRUE(w.runExitSequence());
  EXPECT_EQ(state.cad.application(), nullptr);
  EXPECT_TRUE(config().startsWith("[system]"));
}

TEST_F(Shell, TheManualOpensInTheViewerAndAFailedStartSaysWhere) {
  FakeCad cad;
  ShellServices s = services(&cad);
  std::vector<QStringList> started;
  bool viewerStarts = true;
  // Each launch is recorded as program plus arguments and reports viewerStarts, so no process is
  // started.
  s.launchDetached = [&](const QString& program, const QStringList& arguments) {
    started.push_back(QStringList{program} + arguments);
    return viewerStarts;
  };
  MainWindow w(state, s);
  const int fronts = cad.host.bringToFrontCount;
  // The file need not exist: whether it opens is the viewer's to say.
  item(w.menu("帮助(&H)"), "软件使用...")->trigger();
  ASSERT_EQ(started.size(), 1u);
  // xdg-open gets the help page path under the program directory.
  EXPECT_EQ(started[0], (QStringList{"xdg-open", dir.path() + "/help/index.html"}));
  EXPECT_EQ(cad.host.bringToFrontCount, fronts + 1);
  EXPECT_TRUE(ui.messages.empty());

  viewerStarts = false;
  item(w.menu("帮助(&H)"), "软件使用...")->trigger();
  ASSERT_EQ(ui.messages.size(), 1u);
  // A failed launch reports the full path, with the error icon and its title.
  EXPECT_EQ(ui.messages[0].text, "运行帮助文件失败，请手动运行“" + dir.path() + "/help/index.html”文件！");
  EXPECT_EQ(ui.messages[0].title, "Parvel错误提示：");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
}

TEST_F(Shell, AboutShowsItsLinksAndAClickOpensOneAndCloses) {
  FakeCad cad;
  MainWindow w(state, services(&cad));
  item(w.menu("帮助(&H)"), "关于(A)")->trigger();
  auto* about = qobject_cast<AboutWindow*>(w.aboutWindow());
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "关于 Parvel");
  EXPECT_EQ(about->size(), QSize(464, 323));
  // The About window is not modal.
  EXPECT_FALSE(about->isModal());
  EXPECT_TRUE(AboutWindow::noticeLines().join("").contains(PARVEL_VERSION));

  auto colour = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
  EXPECT_EQ(colour(about->webLabel()), QColor(192, 96, 0));  // 24768
  // Entering a label turns it red, entering the other label moves the highlight, and moving over
  // the window background clears it.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(about->webLabel(), &enter);
  EXPECT_EQ(colour(about->webLabel()), QColor(255, 0, 0));  // 255
  QApplication::sendEvent(about->mailLabel(), &enter);
  EXPECT_EQ(colour(about->webLabel()), QColor(192, 96, 0));
  EXPECT_EQ(colour(about->mailLabel()), QColor(255, 0, 0));
  QTest::mouseMove(about, QPoint(20, 20));
  EXPECT_EQ(colour(about->mailLabel()), QColor(192, 96, 0));

  QList<QUrl> opened;
  // openLink is replaced so a click records the URL instead of opening it.
  about->openLink = [&](const QUrl& url) { opened << url; };
  QPointer<QWidget> alive = about;
  QTest::mouseClick(about->mailLabel(), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].scheme(), "mailto");
  EXPECT_TRUE(opened[0].toString().contains("support@parvel.org"));
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A click on a link also closes the window; it is deleted once deferred deletes run.
  EXPECT_TRUE(alive.isNull());
}

TEST(AboutWindowModel, HoverSwapsStraightBetweenLabels) {
  using L = AboutWindowModel::Label;
  AboutWindowModel m;
  struct Step { L over; bool web, mail; };
  // Hovering a label highlights only that label, and None highlights neither; each step checks
  // both labels.
  const Step steps[] = {{L::Web, true, false}, {L::Mail, false, true}, {L::Web, true, false},
                        {L::None, false, false}, {L::Mail, false, true}, {L::None, false, false}};
  for (const Step& s : steps) {
    m.pointerOver(s.over);
    EXPECT_EQ(m.highlighted(L::Web), s.web);
    EXPECT_EQ(m.highlighted(L::Mail), s.mail);
  }
  // released returns the label's link, and an empty string for None.
  EXPECT_EQ(m.released(L::Web), m.links().webPage);
  EXPECT_EQ(m.released(L::Mail), m.links().mail);
  EXPECT_TRUE(m.released(L::None).isEmpty());
}
