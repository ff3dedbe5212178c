#pragma once
// RandomDotLibraryWindow "乱点数据管理": the library of random-dot groups in
// table Xdots. Generates groups and stores them, draws a stored group or a
// whole class, reads an edited group back from the drawing, and lists the
// library in a tree of classes. Widget-free: the Qt window binds to it, the
// batch tool and the tests drive it directly.
#include <functional>
#include <vector>

#include "common/grid/grid_edit_menu.h"
#include "common/grid/grid_model.h"
#include "layout/design_form.h"
#include "random_dot_generator.h"
#include "random_group_drawing.h"

namespace parvel {

class RandomDotLibraryWindow : public DesignForm {
 public:
  // Items of 树型框1: a class ("Dots-1" ... "Dots-90", value 0) or a group
  // (its name, value its 编号).
  struct TreeItem {
    QString text;
    int value = 0;
    std::vector<TreeItem> children;
  };

  static constexpr int kClassCount = 90;

  // Runs the creation sequence: the grid's header and the tree, read from
  // the context's database (without one the classes stay empty).
  explicit RandomDotLibraryWindow(DesignContext& context);

  // No OK button: every command is a button of its own.
  void ok(DesignContext&) override {}

  const std::vector<TreeItem>& tree() const { return tree_; }
  // Double-click on a tree item: class `classIndex` (0-based), its group
  // `groupIndex` (0-based), or the class itself when groupIndex is -1.
  void doubleClickTreeItem(int classIndex, int groupIndex = -1);

  GridModel& grid() { return grid_; }  // 高级表格1
  const GridModel& grid() const { return grid_; }
  // The grid's popup "表格编辑", each entry and whether it does anything here.
  bool gridMenuItemEnabled(GridEditItem item) const;
  void runGridMenuItem(GridEditItem item);

  int currentGroupNumber() const { return currentGroup_; }
  const QString& currentClass() const { return currentClass_; }

  // Shows the window again at the end of a command (set by the Qt window).
  std::function<void()> onShow;
  // Called now and then while a long generation runs, so the window can
  // handle its paint events.
  std::function<void()> onBusy;
  // Each generated group, right after it was drawn and stored.
  std::function<void(const GeneratedGroup&)> onGroupDrawn;
  // Fixes the generations' seeds and clock (batch tool, tests); the
  // process's by default.
  DotGeneration generation;

  // The commands, as their buttons run them.
  void generateGroups(int groups);  // 产生单组乱点 (1), 批量产生10组 (10)
  void addToDatabase();             // 加入到数据库
  void saveChanges();               // 保存修改
  void drawGrid();                  // ACAD绘制
  void drawSeries();                // 绘系列点

 protected:
  void clicked(const QString& name) override;

 private:
  void fillTree();
  void loadGroup(int number);
  int countField() const;  // 编辑框_乱点数 as a whole number
  bool startCommand(const QString& prompt);
  void show();

  DesignContext& context_;
  std::vector<TreeItem> tree_;
  GridModel grid_{1, 2};
  int currentGroup_ = 0;
  QString currentClass_;
};

}  // namespace parvel
