// The program entry of the call logger on Linux: the desktop's identity and
// Qt's own texts in the user's language, the application title, the program
// folder with the log in it and the folder of the data files, one instance
// on that folder, the main window, the end signals and the message loop. A
// logger that cannot start reports why and ends with exit code 1; a second
// instance ends with -1 (255).

#include "common/settings_folder.h"
#include "platform/cp932.h"
#include "platform/forms/application.h"
#include "platform/forms/failure_text.h"
#include "platform/forms/message_box.h"
#include "platform/program_log.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/end_signals.h"
#include "platform/qt/toolkit_translations.h"
#include "platform/single_instance.h"
#include "ringdex/Unit1.h"
#include "ringdex/instance_message.h"
#include "ringdex/texts.h"

#include <QLocale>

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Reported in the log always, and in a box where someone can see it: on a
// platform without a display a modal box would keep the process waiting.
void ReportSecondInstance() {
  program_log::Note(cp932::ToUtf8(texts::kSecondInstanceCaption) + ": " +
                    cp932::ToUtf8(texts::kSecondInstance));
  if (application::HasDisplay()) {
    message_box::Show(texts::kSecondInstanceCaption, texts::kSecondInstance,
                      message_box::Icon::Error);
  }
}

// The guard that cannot be taken, reported the same two ways.
void ReportGuardUnavailable(const SingleInstanceGuard& guard) {
  const std::string text = InstanceLockMessage(guard.LockFile(), guard.Problem());
  program_log::Error(cp932::ToUtf8(text));
  if (application::HasDisplay()) {
    message_box::Show(texts::kProductTitle, text, message_box::Icon::Error);
  }
}

}  // namespace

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
    program_log::Open(program_dir / program_log::kFileName, "ringdex");
    if (const settings::FolderProblem problem = settings::RequireFolder(program_dir)) {
      throw failure_text::FolderFailure(problem.folder, problem.reason);
    }
    if (const settings::FolderProblem problem = settings::EnterDataDir(program_dir)) {
      throw failure_text::FolderFailure(problem.folder, problem.reason);
    }
    // One logger on the folder of the data files, taken in that folder
    // itself, before any of them is read.
    std::error_code ec;
    const SingleInstanceGuard guard("yobelo_mivorak", std::filesystem::current_path(ec));
    if (guard.AlreadyExists()) {
      ReportSecondInstance();
      return -1;
    }
    if (guard.Unavailable()) {
      ReportGuardUnavailable(guard);
      return 1;
    }
    TForm1 form(program_dir / settings::kSettingsFileName, program_dir);
    end_signals.Handle([&form] { form.EndOnSignal(); });
    return application::Run(form);
  } catch (...) {
    return TForm1::EndWithoutWindow(std::current_exception());
  }
}
