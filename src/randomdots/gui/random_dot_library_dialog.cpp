#include "random_dot_library_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "gui/grid_widget_binding.h"

namespace parvel {

namespace {
const QString kTree = QStringLiteral("树型框1");
const QString kGrid = QStringLiteral("高级表格1");
const QString kLeftGroup = QStringLiteral("分组框_点分布设置");
}  // namespace

RandomDotLibraryDialog::RandomDotLibraryDialog(DesignContext& context, QWidget* parent)
    : DesignWindow(std::make_unique<RandomDotLibraryWindow>(context), context, parent, Setup::Deferred) {
  RandomDotLibraryWindow& m = library();
  // The left group is made here so the tree and the grid sit at its top; the
  // form builder adds the group's labels and buttons under them and the right
  // group beside it.
  auto* row = new QHBoxLayout(formArea());
  row->setContentsMargins(0, 0, 0, 0);
  auto* box = new QGroupBox(m.control(kLeftGroup).text, formArea());
  box->setObjectName(kLeftGroup);
  auto* boxLayout = new QGridLayout(box);
  tree_ = new QTreeWidget(box);
  tree_->setObjectName(kTree);
  tree_->setHeaderHidden(true);
  tree_->setMinimumSize(150, 160);
  grid_ = new QTableWidget(box);
  grid_->setObjectName(kGrid);
  grid_->setMinimumSize(150, 160);
  boxLayout->addWidget(tree_, 0, 0, 1, 2);
  boxLayout->addWidget(grid_, 1, 0, 1, 2);
  row->addWidget(box);

  binding_ = new GridWidgetBinding(m.grid(), grid_);
  connect(binding_, &GridWidgetBinding::rightButtonReleased, this, [this](const QPoint& at) {
    QMenu* menu = createGridMenu(this);
    menu->exec(at);
    delete menu;
  });
  fillTree();
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (QTreeWidgetItem* cls = item->parent())
      library().doubleClickTreeItem(tree_->indexOfTopLevelItem(cls), cls->indexOfChild(item));
    else
      library().doubleClickTreeItem(tree_->indexOfTopLevelItem(item));
  });

  completeSetup();
  // The notes and the batch button break their lines with CR LF; Qt wants LF.
  for (QLabel* label : formArea()->findChildren<QLabel*>()) label->setText(label->text().remove(u'\r'));
  for (QPushButton* button : findChildren<QPushButton*>()) button->setText(button->text().remove(u'\r'));

  m.onShow = [this] {
    show();
    raise();
    activateWindow();
  };
  // A stalled generation runs for 30 s: keep painting, but take no input
  // that could start a second command inside the first.
  m.onBusy = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
}

RandomDotLibraryDialog::~RandomDotLibraryDialog() {
  library().onShow = nullptr;
  library().onBusy = nullptr;
  binding_->release();
}

void RandomDotLibraryDialog::fillTree() {
  // Filled while hidden, as the tree is filled once at creation.
  tree_->setVisible(false);
  tree_->clear();
  for (const RandomDotLibraryWindow::TreeItem& cls : library().tree()) {
    auto* item = new QTreeWidgetItem(tree_, {cls.text});
    item->setData(0, Qt::UserRole, cls.value);
    for (const RandomDotLibraryWindow::TreeItem& group : cls.children) {
      auto* child = new QTreeWidgetItem(item, {group.text});
      child->setData(0, Qt::UserRole, group.value);
    }
  }
  tree_->setVisible(true);
}

QMenu* RandomDotLibraryDialog::createGridMenu(QWidget* parent) {
  auto* menu = new QMenu(gridEditMenuCaption(), parent);
  menu->setTitle(gridEditMenuCaption());
  for (const GridEditEntry& entry : gridEditMenuEntries()) {
    if (!entry.item) {
      menu->addSeparator();
      continue;
    }
    const GridEditItem item = *entry.item;
    QAction* action = menu->addAction(entry.text, this, [this, item] { library().runGridMenuItem(item); });
    action->setEnabled(library().gridMenuItemEnabled(item));
  }
  return menu;
}

QWidget* createRandomDotLibraryWindow(DesignContext& context, QWidget* parent) {
  return new RandomDotLibraryDialog(context, parent);
}

}  // namespace parvel
