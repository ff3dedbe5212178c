/*
 * Loads Qt's base translations for Chinese (China) from Qt's translations directory and installs
 * them into the application. If loading or installing fails, it deletes the translator and returns
 * null.
 */
#include "qt_translations.h"

#include <QLibraryInfo>
#include <QLocale>

namespace parvel {

QTranslator* installQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // qtbase holds the widgets' texts ("取消", "打开", "文件名:" ...).
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace parvel
