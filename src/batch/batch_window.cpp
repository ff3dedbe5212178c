/*
 * Defaults for windows that lack a feature: the table import fails with a message, the capture
 * stores nothing, and the target, coverage and placement hooks do nothing.
 */
#include "batch_window.h"

namespace parvel::batch {

BatchWindow::~BatchWindow() = default;

void BatchWindow::dumpParams(QTextStream& out, const LayoutParams& params) {
  // Slots are numbered from 1 through params.size(). Seventeen significant digits are enough to
  // read each double back exactly.
  for (int slot = 1; slot <= params.size(); ++slot)
    out << slot << '=' << QString::number(params[slot], 'g', 17) << '\n';
}

bool BatchWindow::importTable(const QString&, DesignContext&, QString* error) {
  if (error) *error = QStringLiteral("此窗口没有数据表");
  return false;
}

bool BatchWindow::captureRecord(HeadlessSession&, const QString&, const QDate&) { return false; }

void BatchWindow::dumpTarget(double, QTextStream&) {}
bool BatchWindow::writeCoverageMap(const QString&, QString*, QTextStream&) { return false; }
void BatchWindow::reportPlacement(QTextStream&) {}

int BatchWindow::endWithoutDots(const std::vector<MessageRequest>& shown, QTextStream& err) {
  for (const MessageRequest& m : shown) err << m.text << '\n';
  // Status 3 marks a run whose OK drew no dot. Each message text goes to stderr without its title.
  return 3;
}

}  // namespace parvel::batch
