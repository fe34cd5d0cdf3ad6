/*
 * Loads Qt's qtbase catalogue for a Japanese locale and installs it in the application; other
 * locales and failures yield null.
 */
#include "platform/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallToolkitTranslations(const QLocale& locale) {
  if (locale.language() != QLocale::Japanese) return nullptr;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Otherwise its parent, the application, would keep the unused translator.
    delete translator;
    return nullptr;
  }
  return translator;
}
