#pragma once
// Qt's own dialogs (file dialogs, standard buttons, input boxes) speak the
// program's language: Qt's Simplified Chinese translations, as the system
// installs them, whatever the desktop's locale is.
#include <QCoreApplication>
#include <QTranslator>

namespace parvel {

// Installs Qt's Chinese translations into `app` (the translator lives as the
// application's child). Returns it, or null when the system has none: Qt's
// dialogs then stay in English and nothing else changes.
QTranslator* installQtTranslations(QCoreApplication& app);

}  // namespace parvel
