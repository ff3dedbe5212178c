/*
 * Tests CadConnection against an Application backed by a HeadlessHost, with a launcher that hands
 * back that application and a ScriptedInteraction that collects messages. ConnectCad must run
 * first: it shows the window maximised, adds a drawing if none is open, brings the window forward
 * and keeps the active drawing's model space and utility. Later calls act through what it kept.
 * RefreshCadConnection regenerates and follows the active drawing, and once the held drawing is
 * closed, the kept objects and the last dot read as empty. After a failed launch every call does
 * nothing.
 */
#include "cad/cad_connection.h"

#include <gtest/gtest.h>

#include "cad/headless_host.h"
#include "common/scripted_interaction.h"

using namespace parvel;
using namespace parvel::cad;

namespace {

struct ConnectionTest : ::testing::Test {
  HeadlessHost host;
  Application app{&host};
  ScriptedInteraction ui;
  CadConnection cad;
  // The launcher returns the fixture's application, so ConnectCad attaches to it instead of
  // starting a new one.
  CadConnection::Launcher launcher = [this] { return &app; };
};

}  // namespace

TEST_F(ConnectionTest, ConnectCadShowsTheWindowMaximisedWithADrawingReady) {
  ASSERT_TRUE(cad.ConnectCad(ui, launcher));
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_NE(app.ActiveDocument(), nullptr);  // none existed: one was added
  EXPECT_EQ(cad.modelSpace(), app.ActiveDocument()->modelSpace());
  EXPECT_EQ(cad.utility(), app.ActiveDocument()->utility());
  EXPECT_TRUE(host.visible);
  EXPECT_EQ(host.windowState, 3);
  EXPECT_EQ(cad.windowHandle(), host.handle);
  EXPECT_EQ(host.bringToFrontCount, 1);
}

TEST_F(ConnectionTest, ConnectCadUsesTheDrawingAlreadyOpen) {
  Document* existing = app.documents()->Add();
  ASSERT_TRUE(cad.ConnectCad(ui, launcher));
  EXPECT_EQ(app.documents()->Count(), 1);
  EXPECT_EQ(cad.modelSpace(), existing->modelSpace());
}

TEST_F(ConnectionTest, FailedStartIsReportedAndLeavesEveryCallQuiet) {
  EXPECT_FALSE(cad.ConnectCad(ui, [] { return nullptr; }));
  ASSERT_EQ(ui.messages.size(), 1u);
  // A failed launch is reported once, as an error message through the interaction.
  EXPECT_EQ(ui.messages[0].text, "CAD程序打开失败,请确认你的电脑中是否安装有2004以上版本的CAD!!");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);

  cad.RefreshCadConnection();
  EXPECT_FALSE(cad.PickStartPoint("请选择起始点:"));
  cad.ShowBanner();
  cad.ZoomToDrawing();
  cad.BringCadToFront();
  EXPECT_EQ(cad.application(), nullptr);
  EXPECT_TRUE(host.lines.isEmpty());
}

TEST_F(ConnectionTest, RefreshRegeneratesAndFollowsTheActiveDrawing) {
  ASSERT_TRUE(cad.ConnectCad(ui, launcher));
  Document* second = app.documents()->Add();
  cad.RefreshCadConnection();
  EXPECT_EQ(host.regenerateCount, 1);
  EXPECT_EQ(cad.modelSpace(), second->modelSpace());

  // Every drawing closed since: the next design goes into a new one, and
  // the last dot of a closed drawing is let go.
  cad.setLastDot(cad.modelSpace()->AddCircle({0, 0, 0}, 1));
  host.saveAnswers = {1, 1};
  while (app.ActiveDocument()) app.ActiveDocument()->Close();
  // With no drawing left, refresh adds a new one and drops the last dot.
  cad.RefreshCadConnection();
  ASSERT_NE(app.ActiveDocument(), nullptr);
  EXPECT_EQ(cad.modelSpace(), app.ActiveDocument()->modelSpace());
  EXPECT_TRUE(cad.lastDot().isNull());
}

TEST_F(ConnectionTest, ObjectsOfADrawingClosedSinceAreNotHandedOut) {
  ASSERT_TRUE(cad.ConnectCad(ui, launcher));
  cad.setLastDot(cad.modelSpace()->AddCircle({0, 0, 0}, 1));
  host.saveAnswers = {1};
  // Closing through the application, not the connection, must still empty what the connection
  // holds.
  ASSERT_TRUE(app.ActiveDocument()->Close());  // as the main window's "关闭(C)" does

  EXPECT_EQ(cad.modelSpace(), nullptr);
  EXPECT_EQ(cad.utility(), nullptr);
  EXPECT_TRUE(cad.lastDot().isNull());
  EXPECT_FALSE(cad.PickStartPoint("请输入起始点:"));
  cad.ShowBanner();
  EXPECT_TRUE(host.prompts.isEmpty());

  // A drawing opened since, wherever it sits, gets nothing of the old one.
  app.documents()->Add();
  EXPECT_TRUE(cad.lastDot().isNull());
  cad.RefreshCadConnection();
  EXPECT_EQ(cad.modelSpace(), app.ActiveDocument()->modelSpace());
}

TEST_F(ConnectionTest, PickStartPointKeepsThePointOrReportsTheCancel) {
  ASSERT_TRUE(cad.ConnectCad(ui, launcher));
  host.points = {CadPoint{10, 20, 0}, std::nullopt};
  EXPECT_TRUE(cad.PickStartPoint("请输入起始点:"));
  EXPECT_EQ(cad.startPoint(), (CadPoint{10, 20, 0}));
  // Picking brings CAD to the front again, once at connect and once here; a cancel keeps the
  // earlier point.
  EXPECT_EQ(host.bringToFrontCount, 2);
  EXPECT_FALSE(cad.PickStartPoint("请输入起始点:"));
  EXPECT_EQ(cad.startPoint(), (CadPoint{10, 20, 0}));
  EXPECT_EQ(host.prompts, (QStringList{"请输入起始点:", "请输入起始点:"}));
}

TEST_F(ConnectionTest, BannerAndZoom) {
  ASSERT_TRUE(cad.ConnectCad(ui, launcher));
  cad.ShowBanner();
  EXPECT_EQ(host.lines, QStringList{CadConnection::bannerText()});
  EXPECT_TRUE(CadConnection::bannerText().contains("Parvel"));
  // The banner goes to the command line as one line.
  EXPECT_FALSE(CadConnection::bannerText().contains('\n'));
  cad.ZoomToDrawing();
  EXPECT_EQ(host.zoomExtentsCount, 1);
}
