#pragma once
// The command line under the view: a read-only history and one input line
// with its prompt.
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace parvel::cad {

class CommandLine : public QWidget {
  Q_OBJECT
 public:
  explicit CommandLine(QWidget* parent = nullptr);

  void appendLine(const QString& text);
  QStringList history() const;
  // The label before the input line; resetPrompt puts back the idle one.
  void setPrompt(const QString& prompt);
  void resetPrompt();
  QLineEdit* input() const { return input_; }
  // Puts typed text into the input line and gives it the focus.
  void insertTyped(const QString& text);

 signals:
  // Enter in the input line, with the text it held (the line is cleared).
  void submitted(QString text);
  void escapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* history_;
  QLabel* prompt_;
  QLineEdit* input_;
};

}  // namespace parvel::cad
