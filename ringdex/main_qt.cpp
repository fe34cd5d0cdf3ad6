// The program entry of the call logger on Linux: one instance per user, the
// desktop's identity and Qt's own texts in the user's language, the
// application title, the program folder and the folder of the data files,
// the main window, the end signals and the message loop.

#include "common/settings_folder.h"
#include "platform/cp932.h"
#include "platform/forms/application.h"
#include "platform/forms/error_report.h"
#include "platform/forms/message_box.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/end_signals.h"
#include "platform/qt/toolkit_translations.h"
#include "platform/single_instance.h"
#include "ringdex/Unit1.h"
#include "ringdex/texts.h"

#include <QLocale>

#include <exception>
#include <filesystem>
#include <iostream>

namespace {

// Told on standard error always, and in a box where someone can see it: on a
// platform without a display a modal box would keep the process waiting.
void TellSecondInstance() {
  std::cerr << cp932::ToUtf8(texts::kSecondInstanceCaption) << ": "
            << cp932::ToUtf8(texts::kSecondInstance) << '\n';
  if (application::HasDisplay()) {
    message_box::Show(texts::kSecondInstanceCaption, texts::kSecondInstance,
                      message_box::Icon::Error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  SingleInstanceGuard guard("yobelo_mivorak");
  application::TApplication app(argc, argv);
  desktop_identity::Set("ringdex", texts::kProductTitle);
  InstallToolkitTranslations(QLocale::system());
  if (guard.AlreadyExists()) {
    TellSecondInstance();
    return -1;
  }

  try {
    // The ways Linux asks a program to end, caught before the history is
    // loaded, which takes a while when it is long: a request during the
    // start is acted on once the window exists. Then everything is saved
    // and the program ends, even when the save fails.
    EndSignals end_signals;
    application::SetTitle(texts::kProductTitle);
    const std::filesystem::path program_dir = settings::ProgramDir();
    settings::EnterDataDir(program_dir);
    TForm1 form(program_dir / settings::kSettingsFileName, program_dir);
    end_signals.Handle([&form] { form.EndOnSignal(); });
    return application::Run(form);
  } catch (...) {
    error_report::Report(std::current_exception());
  }
  return 0;
}
