// The settings editor on Linux: one dialog over ringdex.ini in the program
// folder, with the log beside it. Several editors may run at once, so there
// is no single-instance guard. An editor that cannot start reports why and
// ends with exit code 1.

#include "common/settings_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/error_report.h"
#include "platform/forms/failure_text.h"
#include "platform/program_log.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/toolkit_translations.h"
#include "ringcfg/Unit1.h"
#include "ringcfg/texts.h"

#include <QLocale>

#include <exception>
#include <filesystem>
#include <memory>

int main(int argc, char** argv) {
  application::TApplication app(argc, argv);
  desktop_identity::Set("ringcfg", ringcfg_texts::kTitle);
  InstallToolkitTranslations(QLocale::system());
  application::SetTitle(ringcfg_texts::kTitle);

  std::unique_ptr<TForm1> form;
  try {
    const std::filesystem::path program_dir = settings::ProgramDir();
    program_log::Open(program_dir / program_log::kFileName, "ringcfg");
    if (const settings::FolderProblem problem = settings::RequireFolder(program_dir)) {
      throw failure_text::FolderFailure(problem.folder, problem.reason);
    }
    form = std::make_unique<TForm1>(program_dir / settings::kSettingsFileName);
  } catch (...) {
    error_report::ReportWhereSeen(std::current_exception());
    return 1;
  }
  return application::Run(*form);
}
