// The settings editor on Windows: one dialog over ringdex.ini beside the
// executable. Several editors may run at once, so there is no guard. The end
// of the Windows session ends it, saving nothing (TForm::Dispatch).

#include "common/settings_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/error_report.h"
#include "ringcfg/Unit1.h"
#include "ringcfg/texts.h"

#include <exception>
#include <memory>

int main(int argc, char** argv) {
  application::TApplication app(argc, argv);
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
