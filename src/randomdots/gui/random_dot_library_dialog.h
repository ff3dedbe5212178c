#pragma once
// The Qt window of the random-dot library: the design window frame with the
// class tree, the coordinate grid and its right-button menu beside the
// generating controls.
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>

#include "gui/design_window.h"
#include "randomdots/random_dot_library_window.h"

namespace parvel {

class GridWidgetBinding;

class RandomDotLibraryDialog : public DesignWindow {
  Q_OBJECT
 public:
  RandomDotLibraryDialog(DesignContext& context, QWidget* parent = nullptr);
  ~RandomDotLibraryDialog() override;

  RandomDotLibraryWindow& library() { return static_cast<RandomDotLibraryWindow&>(model()); }
  QTreeWidget* tree() const { return tree_; }
  QTableWidget* grid() const { return grid_; }
  // The grid's menu "表格编辑"; its actions run on the model.
  QMenu* createGridMenu(QWidget* parent);

 private:
  void fillTree();

  QTreeWidget* tree_ = nullptr;
  QTableWidget* grid_ = nullptr;
  GridWidgetBinding* binding_ = nullptr;
};

// Factory for the main window's table of design windows.
QWidget* createRandomDotLibraryWindow(DesignContext& context, QWidget* parent);

}  // namespace parvel
