// The program entry of the call logger on Windows: the application title,
// the program folder and the folder of the data files, one instance per user
// session (the named mutex), the main window and the message loop. The end
// of the Windows session reaches the main window's message map by itself
// (WM_QUERYENDSESSION).

#include "common/settings_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/single_instance.h"
#include "ringdex/Unit1.h"
#include "ringdex/instance_message.h"
#include "ringdex/texts.h"

#include <exception>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
  application::TApplication app(argc, argv);

  try {
    application::SetTitle(texts::kProductTitle);
    const std::filesystem::path program_dir = settings::ProgramDir();
    settings::EnterDataDir(program_dir);
    std::error_code ec;
    const SingleInstanceGuard guard("yobelo_mivorak", std::filesystem::current_path(ec));
    if (guard.AlreadyExists()) {
      message_box::Show(texts::kSecondInstanceCaption, texts::kSecondInstance, message_box::Icon::Error);
      return -1;  // 0xFFFFFFFF for Windows; 255 for a shell under Wine
    }
    if (guard.Unavailable()) {
      message_box::Show(texts::kProductTitle, InstanceLockMessage(guard.LockFile(), guard.Problem()),
                        message_box::Icon::Error);
      return 1;
    }
    TForm1 form(program_dir / settings::kSettingsFileName, program_dir);
    return application::Run(form);
  } catch (...) {
    return TForm1::EndWithoutWindow(std::current_exception());
  }
}
