#include "common/settings_folder.h"

#include "platform/program_folder.h"

#include <system_error>

namespace settings {

std::filesystem::path ProgramDir(const std::filesystem::path& executable_dir) {
  if (program_folder::UserCanWriteFolder(executable_dir) ||
      program_folder::UserCanWriteFile(executable_dir / kSettingsFileName)) {
    return executable_dir;
  }
  std::filesystem::path own = program_folder::PerUserDir();
  if (own.empty()) return executable_dir;
  std::error_code ignored;  // a later write tells the user, naming the file
  std::filesystem::create_directories(own, ignored);
  return own;
}

std::filesystem::path ProgramDir() { return ProgramDir(program_folder::ExecutableDir()); }

std::filesystem::path SettingsFilePath() { return ProgramDir() / kSettingsFileName; }

}  // namespace settings
