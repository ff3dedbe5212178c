/*
 * Tests for LaserRandomLayoutWindow: its default controls and table, and how field edits enable
 * controls, clamp values and rebuild the zone table. They also cover table export and import
 * through the window, and the OK command that derives a LaserLayoutSpec, asks for a start point,
 * places dots and offers to zoom. The headless session supplies the parameters, the scripted
 * dialog answers and the picked points. After an import, tableLoading stops field edits from
 * rebuilding the table until a mouse release on certain fields.
 */
#include "layout/density/laser_random_layout_window.h"

#include <gtest/gtest.h>

#include <climits>

#include "density_test_cad.h"
#include "common/grid_test_util.h"

using namespace parvel;
using parvel::testing::fillRows;
using parvel::testing::rowsOf;
using parvel::testing::writeBytes;

namespace {

const QString kCaptionGroup = LaserRandomLayoutWindow::kDensityGroup;
const QStringList kDefaultTable = {";0;3;20",   "16;10;;18", "12.00;8;;",
                                   "8.00;10;;", "4.00;8;;",  "0;10;;"};

class LaserWindow : public ::testing::Test {
 protected:
  parvel::testing::DensityTestCad cad;
  // Built after cad, whose params it fills when constructed.
  LaserRandomLayoutWindow w{cad.params};
  QTemporaryDir dir;
  std::vector<bool> stayOnTop;

  void SetUp() override {
    w.onStayOnTop = [this](bool on) { stayOnTop.push_back(on); };
  }
  QString writeCsv(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    writeBytes(path, bytes);
    return path;
  }
  CsvOutcome importFile(const QString& path) {
    cad.ui.openAnswers.push_back(path);
    // Goes through the window's own import so that the fields are refilled from the table.
    return w.importTable(cad.ui);
  }
};

TEST_F(LaserWindow, OpensWithItsDefaults) {
  EXPECT_EQ(w.caption(), "激光等点乱数布点");
  EXPECT_FALSE(w.enabled("组合框_网点形状选择"));
  EXPECT_EQ(w.selected("组合框_网点形状选择"), 0);
  EXPECT_TRUE(w.checked("单选框_规则"));
  EXPECT_FALSE(w.visible("编辑框_圆2"));
  EXPECT_FALSE(w.enabled("编辑框_椭圆3"));
  EXPECT_FALSE(w.enabled("编辑框_矩形4"));
  EXPECT_FALSE(w.enabled("编辑框_多边形2"));
  EXPECT_TRUE(w.enabled("编辑框_多边形3"));
  EXPECT_TRUE(w.checked("单选框_过渡2"));
  for (const char* c : {"编辑框_过渡系数1", "编辑框_过渡系数2", "编辑框_过渡系数3"}) EXPECT_TRUE(w.enabled(c));
  EXPECT_TRUE(w.checked("选择框_乱数排列"));
  EXPECT_TRUE(w.checked("单选框_竖直"));
  EXPECT_TRUE(w.enabled("编辑框_移动系数"));
  EXPECT_EQ(w.textColour("标签25"), QColor(Qt::black));
  EXPECT_FALSE(w.visible("选择框_双面光源"));
  EXPECT_FALSE(w.enabled("选择框_双面光源"));
  EXPECT_TRUE(w.visible("分组框_圆形参数"));
  EXPECT_FALSE(w.visible("分组框_椭圆形参数"));
  EXPECT_EQ(w.text(kCaptionGroup), "网点密度设置：当前最大104.4，最小0.6");
  EXPECT_EQ(rowsOf(w.table()), kDefaultTable);
  // The window fills 11 parameters; float values are widened to double, so the expectations
  // compare against double(float).
  EXPECT_EQ(cad.params.size(), 11);
  EXPECT_EQ(cad.params[1], double(0.05f));
  EXPECT_EQ(cad.params[5], double(0.012f));
  EXPECT_EQ(cad.params[6], 5.0);
  EXPECT_EQ(cad.params[9], 20.0);
}

TEST_F(LaserWindow, UniformityIsClampedToOneToTen) {
  const std::pair<const char*, const char*> cases[] = {
      {"12", "10"}, {"0.5", "1"}, {"", "1"}, {"abc", "1"}, {"7", "7"}, {"10", "10"}, {"1", "1"}};
  for (const auto& [typed, shown] : cases) {
    // Setting "4" first makes each typed value a real change, so the clamp runs every time: "12"
    // becomes 10, "0.5" becomes 1, and empty or non-numeric text becomes 1.
    w.setText("编辑框_分布2", "4");
    w.setText("编辑框_分布2", typed);
    EXPECT_EQ(w.text("编辑框_分布2"), shown) << typed;
  }
}

TEST_F(LaserWindow, DiameterAndGapUpdateTheCaptionOnlyWhenNonZero) {
  // A marker cell shows whether a later edit rebuilt the table.
  w.table().setText(3, 2, "mine");
  // An empty diameter leaves params[1] and the caption alone.
  w.setText("编辑框_圆1", "");
  EXPECT_EQ(cad.params[1], double(0.05f));
  EXPECT_EQ(w.text(kCaptionGroup), "网点密度设置：当前最大104.4，最小0.6");
  w.setText("编辑框_圆1", "0.05");
  // A gap of 0.02 goes to params[5] and changes the caption, but the marker survives, so the table
  // is not rebuilt.
  w.setText("编辑框_分布1", "0.02");
  EXPECT_EQ(cad.params[5], double(0.02f));
  EXPECT_NE(w.text(kCaptionGroup), "网点密度设置：当前最大104.4，最小0.6");
  EXPECT_EQ(w.table().text(3, 2), "mine");  // the gap does not rebuild the table
}

TEST_F(LaserWindow, LedAndZoneFieldsRebuildTheTable) {
  w.setText("编辑框_分布3", "3");
  // Rows are 2 times the LED count plus 2: 3 LEDs give 8 rows, the default 2 gives 6, and 1 gives
  // 4.
  EXPECT_EQ(w.table().rowCount(), 8);
  w.setText("编辑框_分布3", "2");
  w.setText("编辑框_区域1", "30");
  EXPECT_EQ(w.table().text(1, 3), "20");
  EXPECT_EQ(w.table().text(0, 3), "30");
  // A zero pitch or LED count skips the rebuild, so the row count and the 12.00 label stay.
  w.setText("编辑框_分布4", "0");  // no pitch: no rebuild
  EXPECT_EQ(w.table().text(2, 0), "12.00");
  w.setText("编辑框_分布3", "0");  // no LED: no rebuild
  EXPECT_EQ(w.table().rowCount(), 6);
}

TEST_F(LaserWindow, ArrangementAndRandomOptionRules) {
  // Random arrangement disables every arrangement control and greys label 25 to (192,192,192).
  w.setChecked("单选框_随机", true);
  for (const char* c : {"选择框_乱数排列", "单选框_交叉", "单选框_竖直", "编辑框_移动系数",
                        "编辑框_曲线移系数1", "编辑框_曲线移系数2"})
    EXPECT_FALSE(w.enabled(c)) << c;
  EXPECT_EQ(w.textColour("标签25"), QColor(192, 192, 192));
  w.setChecked("单选框_规则", true);
  EXPECT_TRUE(w.enabled("单选框_交叉"));
  EXPECT_TRUE(w.enabled("编辑框_曲线移系数2"));
  EXPECT_EQ(w.textColour("标签25"), QColor(Qt::black));
  // Unchecking the random order disables only the shift coefficient and greys the label; the cross
  // option stays enabled.
  w.setChecked("选择框_乱数排列", false);
  EXPECT_TRUE(w.enabled("单选框_交叉"));
  EXPECT_FALSE(w.enabled("编辑框_移动系数"));
  EXPECT_EQ(w.textColour("标签25"), QColor(192, 192, 192));
}

TEST_F(LaserWindow, TransitionEnablesItsCoefficients) {
  const QString boxes[3] = {"编辑框_过渡系数1", "编辑框_过渡系数2", "编辑框_过渡系数3"};
  // Enabled coefficients per radio: none, three, then two. The run ends on the default radio.
  const std::pair<const char*, int> cases[] = {{"单选框_过渡1", 0}, {"单选框_过渡3", 3}, {"单选框_过渡2", 2}};
  for (const auto& [radio, count] : cases) {
    w.setChecked(radio, true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.enabled(boxes[i]), i < count) << radio << " " << i;
  }
}

TEST_F(LaserWindow, ExportGuardWarnsOnEmptyCellAndRestoresStayOnTop) {
  // An empty cell stops the export before any file dialog opens, yet stay-on-top is still dropped
  // and restored.
  w.table().setText(1, 1, "");
  EXPECT_EQ(w.exportTable(cad.ui), CsvOutcome::Cancelled);
  ASSERT_EQ(cad.ui.messages.size(), 1u);
  EXPECT_EQ(cad.ui.messages[0].text, "表格中无内容或有数据未填写完整！");
  EXPECT_EQ(cad.ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(cad.ui.fileRequests.empty());
  EXPECT_EQ(stayOnTop, (std::vector<bool>{false, true}));
}

TEST_F(LaserWindow, ExportAndImportRestoreTableAndFields) {
  cad.ui.saveAnswers.push_back(dir.filePath("t.CSV"));
  ASSERT_EQ(w.exportTable(cad.ui), CsvOutcome::Done);
  // Fields are changed after the export, so the import must set them back from the table: 6 rows
  // give an LED count of 2, and the pitch and both zone lengths come from the cells.
  w.setText("编辑框_分布3", "3");
  w.setText("编辑框_区域2", "30");
  ASSERT_EQ(importFile(dir.filePath("t.CSV")), CsvOutcome::Done);
  EXPECT_EQ(rowsOf(w.table()), kDefaultTable);
  EXPECT_EQ(w.text("编辑框_分布3"), "2");
  EXPECT_EQ(w.text("编辑框_分布4"), "8.00");
  EXPECT_EQ(w.text("编辑框_区域1"), "20");
  EXPECT_EQ(w.text("编辑框_区域2"), "16");
  // Unlike a plain grid import, the window shades the headers again and aligns cells right after
  // loading.
  EXPECT_EQ(w.table().background(0, 2), w.table().headerBackground());
  EXPECT_EQ(w.table().background(5, 0), w.table().headerBackground());
  EXPECT_TRUE(w.table().alignment(3, 0) & Qt::AlignRight);
  EXPECT_TRUE(w.tableLoading());
  // One drop-and-restore pair for each file dialog.
  EXPECT_EQ(stayOnTop, (std::vector<bool>{false, true, false, true}));
}

TEST_F(LaserWindow, FourRowImportGivesOneLedAndNoPitch) {
  ASSERT_EQ(importFile(writeCsv("four.CSV", ",0,3,20\r\n16,10,,18\r\n8.00,8,,\r\n0,10,,\r\n")),
            CsvOutcome::Done);
  EXPECT_EQ(w.text("编辑框_分布3"), "1");
  // The expected text is exactly " 0", with a leading space.
  EXPECT_EQ(w.text("编辑框_分布4"), " 0");
}

TEST_F(LaserWindow, TableLoadingHoldsTheTableUntilAFieldIsClicked) {
  ASSERT_EQ(importFile(writeCsv("t.CSV", ",0,3,25\r\n16,10,,18\r\n8.00,8,,\r\n0,10,,\r\n")),
            CsvOutcome::Done);
  // While tableLoading is set, the LED edit leaves the 4-row table alone; a release on a
  // distribution field does not clear the flag, but a release on a zone field does.
  w.setText("编辑框_分布3", "3");
  EXPECT_EQ(w.table().rowCount(), 4);
  w.mouseReleased("编辑框_分布1");  // not one of the four fields
  w.setText("编辑框_分布3", "2");
  EXPECT_EQ(w.table().rowCount(), 4);
  w.mouseReleased("编辑框_区域2");
  EXPECT_FALSE(w.tableLoading());
  w.setText("编辑框_分布3", "3");
  EXPECT_EQ(w.table().rowCount(), 8);
}

TEST_F(LaserWindow, CancelledOrFailedImportStillRefillsFieldsFromTheTable) {
  // The edited cell must reach the zone field even though the import is cancelled.
  w.table().setText(0, 3, "33");
  cad.ui.openAnswers.push_back(std::nullopt);
  EXPECT_EQ(w.importTable(cad.ui), CsvOutcome::Cancelled);
  EXPECT_EQ(w.text("编辑框_区域1"), "33");
  EXPECT_TRUE(w.tableLoading());
  // A missing file fails and keeps the 6-row table.
  EXPECT_EQ(importFile(dir.filePath("missing.CSV")), CsvOutcome::Failed);
  EXPECT_EQ(rowsOf(w.table()).size(), 6);
  EXPECT_EQ(stayOnTop, (std::vector<bool>{false, true, false, true}));
}

TEST_F(LaserWindow, ATableWithoutZoneHeadersIsRefusedAndTheTableKept) {
  const QStringList before = rowsOf(w.table());
  // A first row without zone headers, named or blank, is refused; the table stays and the last
  // message names the blank file.
  EXPECT_EQ(importFile(writeCsv("names.CSV", "名称,直径\r\n网点,0.5\r\n")), CsvOutcome::NotTable);
  EXPECT_EQ(importFile(writeCsv("blank.CSV", ",,\r\n1,2,3\r\n")), CsvOutcome::NotTable);
  EXPECT_EQ(rowsOf(w.table()), before);
  ASSERT_GE(cad.ui.messages.size(), 2u);
  EXPECT_TRUE(cad.ui.messages.back().text.contains("blank.CSV"));
}

TEST_F(LaserWindow, OkDerivesTheSpecAndAsksToZoom) {
  // Queues the start point that OK will pick.
  cad.answerPoint(10, 20);
  w.ok(cad.context);
  EXPECT_EQ(w.lastOkStop(), OkStop::None);
  ASSERT_TRUE(w.lastSpec().has_value());
  const LaserLayoutSpec& s = *w.lastSpec();
  EXPECT_FLOAT_EQ(s.nearCoverage, 0.08f);
  EXPECT_FLOAT_EQ(s.farCoverage, 0.18f);
  EXPECT_EQ(s.transition, 1);
  EXPECT_FLOAT_EQ(s.coefficient1, 1.2f);
  EXPECT_EQ(s.coefficient2, 2);
  EXPECT_FLOAT_EQ(s.coefficient3, 1.0f);
  // The dot radius is half the default diameter of 0.05; the lengths 20 and 16 come from the zone
  // cells.
  EXPECT_FLOAT_EQ(s.dotRadius, 0.025f);
  EXPECT_FLOAT_EQ(s.lengthX, 20.0f);
  EXPECT_FLOAT_EQ(s.widthY, 16.0f);
  EXPECT_EQ(cad.host.prompts, QStringList{"请输入起始点:"});
  ASSERT_EQ(cad.ui.messages.size(), 1u);
  EXPECT_EQ(cad.ui.messages[0].text, "网点已创建完毕！要显示全部图形吗？");
  EXPECT_EQ(cad.ui.messages[0].title, "网点创建完毕！");
  EXPECT_EQ(cad.ui.messages[0].buttons, MessageButtons::OkCancel);
  EXPECT_TRUE(cad.ui.messages[0].systemModal);
  // The completion message allows OK or Cancel; zoom to extents runs once here.
  EXPECT_EQ(cad.host.zoomExtentsCount, 1);
}

TEST_F(LaserWindow, PlacementStepReceivesSpecStartAndTable) {
  cad.answerPoint(10, 20, 1);
  int calls = 0;
  // The hook stands in for dot placement, checks what it is given, then delegates; it runs before
  // the completion message appears.
  w.placeDots = [&](const LaserPlacement& p) {
    ++calls;
    EXPECT_EQ(p.start, (cad::CadPoint{10, 20, 1}));
    EXPECT_FLOAT_EQ(p.laserLayout.widthY, 16.0f);
    EXPECT_EQ(&p.table, &w.table());
    EXPECT_TRUE(cad.ui.messages.empty());  // before the completion message
    return w.placeLaserDots(p);
  };
  w.ok(cad.context);
  EXPECT_EQ(calls, 1);
}

TEST_F(LaserWindow, RandomArrangementRoundsToWholeBlocksAndStopsOnZeroWidth) {
  w.setChecked("单选框_随机", true);
  // Lengths are rounded to whole blocks of 0.558: 20/0.558 is 35.8, which rounds to 36 blocks, or
  // 20.088. A width of 0.2 gives 0.36, which rounds to 0, so OK stops with MissingValues.
  w.table().setText(1, 0, "0.2");
  cad.answerPoint(10, 20);
  w.ok(cad.context);
  EXPECT_FLOAT_EQ(w.deriveSpec().lengthX, 36 * 0.558f);  // 20 -> 20.088
  EXPECT_EQ(w.deriveSpec().widthY, 0.0f);
  // lastSpec keeps the spec that OK derived even though OK stopped.
  EXPECT_EQ(w.lastOkStop(), OkStop::MissingValues);
  ASSERT_TRUE(w.lastSpec().has_value());
  EXPECT_NEAR(w.lastSpec()->lengthX, 20.088, 1e-5);
  EXPECT_TRUE(cad.ui.messages.empty());
}

TEST_F(LaserWindow, NumbersBeyondRangeGiveNoWrappedOrNanValues) {
  // Out-of-range values saturate at INT_MAX or INT_MIN instead of wrapping.
  w.setText("编辑框_过渡系数2", "1e20");
  EXPECT_EQ(w.deriveSpec().coefficient2, INT_MAX);
  w.setText("编辑框_过渡系数2", "-1e20");
  EXPECT_EQ(w.deriveSpec().coefficient2, INT_MIN);

  // A block of 9 (d + g) beyond a float holds no whole block: the OK stops.
  w.setChecked("单选框_随机", true);
  w.setText("编辑框_圆1", "1e38");
  cad.answerPoint(10, 20);
  w.ok(cad.context);
  ASSERT_TRUE(w.lastSpec().has_value());
  EXPECT_EQ(w.lastSpec()->lengthX, 0.0f);
  EXPECT_EQ(w.lastSpec()->widthY, 0.0f);
  EXPECT_EQ(w.lastOkStop(), OkStop::MissingValues);
  EXPECT_TRUE(cad.ui.messages.empty());
}

TEST_F(LaserWindow, OkStopsQuietly) {
  struct Case {
    const char* name;
    std::optional<cad::CadPoint> point;
    int row, column;
    OkStop stop;
  };
  const Case cases[] = {
      {"cancelled pick", std::nullopt, -1, -1, OkStop::PickCancelled},
      {"origin", cad::CadPoint{0, 0, 0}, -1, -1, OkStop::StartAtOrigin},
      {"no near coverage", cad::CadPoint{1, 1, 0}, 2, 1, OkStop::MissingValues},
      {"no far coverage", cad::CadPoint{1, 1, 0}, 1, 3, OkStop::MissingValues},
  };
  for (const Case& c : cases) {
    // A fresh window per case, so a blanked cell does not carry over; each case queues one pick,
    // and std::nullopt is a cancelled pick.
    LaserRandomLayoutWindow window(cad.params);
    if (c.row >= 0) window.table().setText(c.row, c.column, "");
    cad.host.points.push_back(c.point);
    window.ok(cad.context);
    EXPECT_EQ(window.lastOkStop(), c.stop) << c.name;
  }
  // No case shows a message.
  EXPECT_TRUE(cad.ui.messages.empty());
}

}  // namespace
