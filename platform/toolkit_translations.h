#pragma once

// Qt's own texts (the buttons of message boxes, the folder chooser, the
// context menus of edit boxes) in the user's language, from the translations
// that come with Qt, so that they match the programs' Japanese captions.

class QLocale;
class QTranslator;

// Installs Qt's Japanese translations when `locale` is Japanese; returns the
// translator (owned by the application), or nothing when none was loaded.
QTranslator* InstallToolkitTranslations(const QLocale& locale);
