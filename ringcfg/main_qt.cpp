// The settings editor on Linux: one dialog over ringdex.ini in the program
// folder. Several editors may run at once, so there is no single-instance guard.

#include "common/settings_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/error_report.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/toolkit_translations.h"
#include "ringcfg/Unit1.h"
#include "ringcfg/texts.h"

#include <QLocale>

#include <exception>
#include <memory>

int main(int argc, char** argv) {
  application::TApplication app(argc, argv);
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
  return application::Run(*form);
}
