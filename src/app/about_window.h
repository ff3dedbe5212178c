#pragma once
// AboutWindow "关于 Parvel": a picture painted by the program with the
// product notice, and the two link labels at the lower right.
#include <QLabel>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "about_window_model.h"

namespace parvel {

class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  AboutWindowModel& model() { return model_; }
  QLabel* webLabel() const { return webLabel_; }
  QLabel* mailLabel() const { return mailLabel_; }
  // Opens a link; QDesktopServices by default.
  std::function<void(const QUrl&)> openLink;

  // The product notice painted on the picture.
  static QStringList noticeLines();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pointerOver(AboutWindowModel::Label label);
  void showColours();

  AboutWindowModel model_;
  QLabel* webLabel_ = nullptr;   // 透明标签1
  QLabel* mailLabel_ = nullptr;  // 透明标签2
};

}  // namespace parvel
