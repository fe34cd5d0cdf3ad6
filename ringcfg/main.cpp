// The settings editor: one dialog over ringdex.ini in the program folder.
// Several editors may run at once, so there is no single-instance guard.

#include "common/program_folder.h"
#include "platform/forms/application.h"
#include "platform/desktop_identity.h"
#include "platform/forms/error_report.h"
#include "platform/toolkit_translations.h"
#include "ringcfg/Unit1.h"
#include "ringcfg/texts.h"

#include <QApplication>
#include <QLocale>

#include <exception>
#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  desktop_identity::Set("ringcfg", ringcfg_texts::kTitle);
  InstallToolkitTranslations(QLocale::system());
  application::SetTitle(ringcfg_texts::kTitle);

  std::unique_ptr<TForm1> form;
  try {
    form = std::make_unique<TForm1>(settings::SettingsFilePath());
  } catch (...) {
    error_report::Report(std::current_exception());
    return 1;
  }
  form->show();
  return app.exec();
}
