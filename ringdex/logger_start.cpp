#include "ringdex/logger_start.h"

#include "common/settings_folder.h"
#include "platform/cp932.h"
#include "platform/forms/application.h"
#include "platform/forms/failure_text.h"
#include "platform/forms/message_box.h"
#include "platform/program_log.h"
#include "ringdex/instance_message.h"
#include "ringdex/texts.h"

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

std::optional<int> StartBeforeWindow(const std::filesystem::path& program_dir,
                                     std::optional<SingleInstanceGuard>& guard) {
  program_log::Open(program_dir / program_log::kFileName, "ringdex");
  if (const settings::FolderProblem problem = settings::RequireFolder(program_dir)) {
    throw failure_text::FolderFailure(problem.folder, problem.reason);
  }
  if (const settings::FolderProblem problem = settings::EnterDataDir(program_dir)) {
    throw failure_text::FolderFailure(problem.folder, problem.reason);
  }
  std::error_code ec;
  guard.emplace("yobelo_mivorak", std::filesystem::current_path(ec));
  if (guard->AlreadyExists()) {
    ReportSecondInstance();
    return -1;
  }
  if (guard->Unavailable()) {
    ReportGuardUnavailable(*guard);
    return 1;
  }
  return std::nullopt;
}
