// The settings editor on Windows: one dialog over ringdex.ini beside the
// executable (or in the user's own program folder), with the log beside
// it. Several editors may run at once, so there is no guard. The end of the
// Windows session ends it, saving nothing (TForm::Dispatch). An editor that
// cannot start reports why and ends with exit code 1.

#include "common/settings_folder.h"
#include "platform/forms/application.h"
#include "platform/forms/error_report.h"
#include "platform/forms/failure_text.h"
#include "platform/program_log.h"
#include "ringcfg/Unit1.h"
#include "ringcfg/texts.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

int main(int argc, char** argv) {
  std::optional<application::TApplication> app;
  std::unique_ptr<TForm1> form;
  try {
    app.emplace(argc, argv);
    application::SetTitle(ringcfg_texts::kTitle);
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
