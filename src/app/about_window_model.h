#pragma once
// AboutWindow's behaviour without widgets: the two link labels, their
// highlight as the pointer moves, and the links a click opens.
#include <QColor>
#include <QString>

namespace parvel {

struct AboutLinks {
  // 超级链接框1 and 超级链接框2, and the texts their labels show.
  QString webPage = QStringLiteral("https://parvel.org/");
  QString webText = QStringLiteral("项目主页：parvel.org");
  QString mail = QStringLiteral("mailto:support@parvel.org?subject=Parvel%E5%AF%BC%E5%85%89%E6%9D%BF%E5%B8%83%E7%82%B9%E5%8F%8D%E9%A6%88");
  QString mailText = QStringLiteral("技术支持：support@parvel.org");
};

class AboutWindowModel {
 public:
  enum class Label { None, Web, Mail };
  // 24768 and 255 as the colour values store them (red in the low byte).
  static QColor normalColour() { return QColor(192, 96, 0); }
  static QColor highlightColour() { return QColor(255, 0, 0); }

  explicit AboutWindowModel(AboutLinks links = {}) : links_(std::move(links)) {}
  const AboutLinks& links() const { return links_; }

  bool highlighted(Label label) const { return label != Label::None && highlighted_ == label; }
  QColor colour(Label label) const { return highlighted(label) ? highlightColour() : normalColour(); }

  // The pointer moved over a label, or over the window itself (None).
  void pointerOver(Label label);
  // The left button was released over a label: the link to open (empty over
  // the window); the window then closes.
  QString released(Label label) const;

 private:
  AboutLinks links_;
  Label highlighted_ = Label::None;
};

}  // namespace parvel
