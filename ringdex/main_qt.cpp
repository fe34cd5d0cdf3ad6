// The program entry of the call logger on Linux: the desktop's identity and
// Qt's own texts in the user's language, the application title, the program
// folder with the log in it and the folder of the data files, one instance
// on that folder (ringdex/logger_start.h), the main window, the end signals
// and the message loop. A logger that cannot start reports why and ends
// with exit code 1; a second instance ends with -1 (255).

#include "common/settings_folder.h"
#include "platform/forms/application.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/end_signals.h"
#include "platform/qt/toolkit_translations.h"
#include "platform/single_instance.h"
#include "ringdex/Unit1.h"
#include "ringdex/logger_start.h"
#include "ringdex/texts.h"

#include <QLocale>

#include <exception>
#include <filesystem>
#include <optional>

int main(int argc, char** argv) {
  application::TApplication app(argc, argv);
  desktop_identity::Set("ringdex", texts::kProductTitle);
  InstallToolkitTranslations(QLocale::system());

  try {
    // The ways Linux asks a program to end, caught before the history is
    // loaded, which takes a while when it is long: a request during the
    // start is acted on once the window exists. Then everything is saved
    // and the program ends, even when the save fails.
    EndSignals end_signals;
    application::SetTitle(texts::kProductTitle);
    const std::filesystem::path program_dir = settings::ProgramDir();
    std::optional<SingleInstanceGuard> guard;
    if (const std::optional<int> exit_code = StartBeforeWindow(program_dir, guard)) return *exit_code;
    TForm1 form(program_dir / settings::kSettingsFileName, program_dir);
    end_signals.Handle([&form] { form.EndOnSignal(); });
    return application::Run(form);
  } catch (...) {
    return TForm1::EndWithoutWindow(std::current_exception());
  }
}
