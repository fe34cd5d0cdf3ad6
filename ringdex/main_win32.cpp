// The program entry of the call logger on Windows: one instance per user
// session (the named mutex), the application title, the program folder and
// the folder of the data files, the main window and the message loop. The
// end of the Windows session reaches the main window's message map by itself
// (WM_QUERYENDSESSION).

#include "common/settings_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/single_instance.h"
#include "ringdex/Unit1.h"
#include "ringdex/texts.h"

#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
  SingleInstanceGuard guard("yobelo_mivorak");
  application::TApplication app(argc, argv);
  if (guard.AlreadyExists()) {
    message_box::Show(texts::kSecondInstanceCaption, texts::kSecondInstance, message_box::Icon::Error);
    return -1;  // 0xFFFFFFFF for Windows; 255 for a shell under Wine
  }

  try {
    application::SetTitle(texts::kProductTitle);
    const std::filesystem::path program_dir = settings::ProgramDir();
    settings::EnterDataDir(program_dir);
    TForm1 form(program_dir / settings::kSettingsFileName, program_dir);
    return application::Run(form);
  } catch (...) {
    return TForm1::EndWithoutWindow(std::current_exception());
  }
}
