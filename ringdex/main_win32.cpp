// The program entry of the call logger on Windows: the application title,
// the program folder with the log in it and the folder of the data files,
// one instance per user session (the named mutex, ringdex/logger_start.h),
// the main window and the message loop. The end of the Windows session
// reaches the main window's message map by itself (WM_QUERYENDSESSION). A
// logger that cannot start reports why and ends with exit code 1; a second
// instance ends with -1.

#include "common/settings_folder.h"
#include "platform/forms/application.h"
#include "platform/single_instance.h"
#include "ringdex/Unit1.h"
#include "ringdex/logger_start.h"
#include "ringdex/texts.h"

#include <exception>
#include <filesystem>
#include <optional>

int main(int argc, char** argv) {
  try {
    application::TApplication app(argc, argv);
    application::SetTitle(texts::kProductTitle);
    const std::filesystem::path program_dir = settings::ProgramDir();
    std::optional<SingleInstanceGuard> guard;
    if (const std::optional<int> exit_code = StartBeforeWindow(program_dir, guard)) return *exit_code;
    TForm1 form(program_dir / settings::kSettingsFileName, program_dir);
    return application::Run(form);
  } catch (...) {
    return TForm1::EndWithoutWindow(std::current_exception());
  }
}
