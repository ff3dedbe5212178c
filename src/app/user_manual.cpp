/*
 * Opens the HTML manual in the help folder beside the program by starting the viewer detached.
 * When that start fails, it shows an error that names the path.
 */
#include "user_manual.h"

#include <QDir>
#include <QProcess>

namespace parvel {

QString userManualPath(const QString& programDirectory) {
  return QDir(programDirectory).filePath(QStringLiteral("help/index.html"));
}

void openUserManual(const QString& programDirectory, const DetachedLauncher& launch, Interaction& ui) {
  const QString manual = userManualPath(programDirectory);
  // An empty launcher counts as a failed start, so the designer still gets the path to open by
  // hand.
  if (launch && launch(kManualViewer, {manual})) return;
  MessageRequest failure;
  failure.text = QStringLiteral("运行帮助文件失败，请手动运行“") + manual + QStringLiteral("”文件！");
  failure.title = QStringLiteral("Parvel错误提示：");
  failure.icon = MessageIcon::Error;
  ui.message(failure);
}

DetachedLauncher detachedLauncher() {
  return [](const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
  };
}

}  // namespace parvel
