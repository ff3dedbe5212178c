#include "design_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "form_binder.h"

namespace parvel {

namespace {
const QString kOkButton = QStringLiteral("按钮_确定");
const QString kCancelButton = QStringLiteral("按钮_取消");
}  // namespace

DesignWindow::DesignWindow(std::unique_ptr<DesignForm> model, DesignContext& context,
                           QWidget* parent, Setup setup)
    : QDialog(parent), model_(std::move(model)), context_(context) {
  // A tool window of its own above every other window, the drawing window
  // included, so the designer sees it over the drawing.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(false);
  setWindowTitle(model_->caption());
  auto* layout = new QVBoxLayout(this);
  formArea_ = new QWidget(this);
  formArea_->setObjectName(QStringLiteral("parvelFormArea"));
  layout->addWidget(formArea_);
  model_->onHide = [this] { hide(); };
  if (setup == Setup::Now) completeSetup();
}

DesignWindow::~DesignWindow() {
  // The model goes before the widgets; cut it loose from them first.
  unbindForm(*model_, this);
  model_->onHide = nullptr;
}

void DesignWindow::completeSetup() {
  if (setUp_) return;
  setUp_ = true;
  buildFormWidgets(*model_, formArea_);
  if (!findChild<QPushButton*>(kOkButton) && !findChild<QPushButton*>(kCancelButton)) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(kOkButton);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(kCancelButton);
    row->addWidget(ok);
    row->addWidget(cancel);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
  }
  bindForm(*model_, this);
  // Enter in an edit box must not press some button of the form.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  if (auto* ok = findChild<QPushButton*>(kOkButton))
    connect(ok, &QPushButton::clicked, this, &DesignWindow::runOk);
  if (auto* cancel = findChild<QPushButton*>(kCancelButton))
    connect(cancel, &QPushButton::clicked, this, [this] { model_->cancel(); });
}

void DesignWindow::fixSize(const QSize& size) {
  layout()->setContentsMargins(0, 0, 0, 0);
  formArea_->setFixedSize(size);
  setFixedSize(size);
}

void DesignWindow::runOk() { model_->ok(context_); }

void DesignWindow::reject() { model_->cancel(); }

void DesignWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  model_->cancel();
  hide();  // whatever Cancel does, the close box leaves the window hidden
}

}  // namespace parvel
