// The installed command `ringdex`. The logger opens its data files by bare
// name in its current folder, which it never changes, and keeps its settings
// and the master phone book copy in its program folder. Installed, the
// program folder is the user's own, so this command makes it the current
// folder before it starts the logger: the settings, the data files and the
// master copy then lie together, whoever starts it from wherever.

#include "common/settings_folder.h"
#include "platform/error_reason.h"
#include "platform/program_folder.h"
#include "platform/program_log.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

void LogFailure(const std::filesystem::path& path) {
  const std::error_code ec(errno, std::generic_category());
  program_log::Error("ringdex: " + path.string() + ": " + error_reason::SystemTextUtf8(ec));
}

}  // namespace

int main(int /*argc*/, char** argv) {
  namespace fs = std::filesystem;
  const fs::path programs = (program_folder::ExecutableDir() / PROGRAMS_FROM_BIN).lexically_normal();
  const fs::path logger = programs / "ringdex";

  const fs::path folder = settings::ProgramDir(programs);
  program_log::Open(folder / program_log::kFileName, "ringdex");
  if (::chdir(folder.c_str()) != 0) {
    // The logger still starts: it reports a program folder it cannot use.
    LogFailure(folder);
  }
  argv[0] = const_cast<char*>(logger.c_str());
  ::execv(logger.c_str(), argv);
  LogFailure(logger);
  return 127;
}
