#pragma once
// "软件使用...": the HTML manual beside the program, opened without waiting
// in the desktop's viewer.
#include <QString>
#include <QStringList>
#include <functional>

#include "common/interaction.h"

namespace parvel {

// Starts a program without waiting; false when it could not be started.
using DetachedLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;

QString userManualPath(const QString& programDirectory);
// The desktop's viewer of a file: xdg-open, which hands it to the
// designer's own browser.
inline const QString kManualViewer = QStringLiteral("xdg-open");

// Starts the viewer on the manual; when the viewer cannot be started, says
// so and names the file to open by hand. Whether the file exists is the
// viewer's to say.
void openUserManual(const QString& programDirectory, const DetachedLauncher& launch, Interaction& ui);

// QProcess::startDetached.
DetachedLauncher detachedLauncher();

}  // namespace parvel
