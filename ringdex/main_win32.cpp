// The program entry of the call logger on Windows: the application title,
// the program folder with the log in it and the folder of the data files,
// one instance per user session (the named mutex), the main window and the
// message loop. The end of the Windows session reaches the main window's
// message map by itself (WM_QUERYENDSESSION). A logger that cannot start
// reports why and ends with exit code 1; a second instance ends with -1.

#include "common/settings_folder.h"
#include "platform/cp932.h"
#include "platform/forms/application.h"
#include "platform/forms/failure_text.h"
#include "platform/forms/message_box.h"
#include "platform/program_log.h"
#include "platform/single_instance.h"
#include "ringdex/Unit1.h"
#include "ringdex/instance_message.h"
#include "ringdex/texts.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  try {
    application::TApplication app(argc, argv);
    application::SetTitle(texts::kProductTitle);
    const std::filesystem::path program_dir = settings::ProgramDir();
    program_log::Open(program_dir / program_log::kFileName, "ringdex");
    if (const settings::FolderProblem problem = settings::RequireFolder(program_dir)) {
      throw failure_text::FolderFailure(problem.folder, problem.reason);
    }
    if (const settings::FolderProblem problem = settings::EnterDataDir(program_dir)) {
      throw failure_text::FolderFailure(problem.folder, problem.reason);
    }
    std::error_code ec;
    const SingleInstanceGuard guard("yobelo_mivorak", std::filesystem::current_path(ec));
    if (guard.AlreadyExists()) {
      program_log::Note(cp932::ToUtf8(texts::kSecondInstanceCaption) + ": " +
                        cp932::ToUtf8(texts::kSecondInstance));
      message_box::Show(texts::kSecondInstanceCaption, texts::kSecondInstance, message_box::Icon::Error);
      return -1;  // 0xFFFFFFFF for Windows; 255 for a shell under Wine
    }
    if (guard.Unavailable()) {
      const std::string text = InstanceLockMessage(guard.LockFile(), guard.Problem());
      program_log::Error(cp932::ToUtf8(text));
      message_box::Show(texts::kProductTitle, text, message_box::Icon::Error);
      return 1;
    }
    TForm1 form(program_dir / settings::kSettingsFileName, program_dir);
    return application::Run(form);
  } catch (...) {
    return TForm1::EndWithoutWindow(std::current_exception());
  }
}
