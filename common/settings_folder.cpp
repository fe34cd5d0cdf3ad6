#include "common/settings_folder.h"

#include "platform/atomic_file.h"
#include "platform/data_file.h"
#include "platform/file_entry.h"
#include "platform/program_folder.h"

#include <random>
#include <string>
#include <system_error>

namespace settings {
namespace {

// A name beside the copy that no other process picks at the same moment
// (ringdex and ringcfg may start together).
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  std::random_device random;
  std::filesystem::path name = target;
  name += ".seed-" + std::to_string(random());
  return name;
}

// The bytes of `source` in a new file of the user's, made as every data file
// is (on Linux the user's alone): not the system's copy, which would carry
// the administrator's read-only mark (or mode) along and leave the user a
// settings file that no program may write.
// A source that is missing or no regular file gives no copy.
bool WriteCopy(const std::filesystem::path& source, const std::filesystem::path& target) {
  const data_file::Contents bytes = data_file::Read(source);
  if (!bytes.Read()) return false;
  return !atomic_file::Replace(target, bytes.View());
}

void CopyUnlessPresent(const std::filesystem::path& source, const std::filesystem::path& target) {
  // After the first start the user's file is there: nothing else is looked at.
  if (!file_entry::NothingUnder(target)) return;
  std::error_code ec;
  const std::filesystem::path temporary = TemporaryBeside(target);
  // Something that came meanwhile is the user's: the copy gives way.
  if (!WriteCopy(source, temporary) || file_entry::RenameNoReplace(temporary, target)) {
    std::filesystem::remove(temporary, ec);
  }
}

}  // namespace

std::filesystem::path ProgramDir(const std::filesystem::path& executable_dir) {
  if (program_folder::UserCanWriteFolder(executable_dir) ||
      program_folder::UserCanWriteFile(executable_dir / kSettingsFileName)) {
    return executable_dir;
  }
  std::filesystem::path own = program_folder::PerUserDir();
  if (own.empty()) return executable_dir;
  program_folder::CreatePerUserDir(own);
  SeedFolder(own, program_folder::AdministratorFiles(executable_dir));
  return own;
}

std::filesystem::path ProgramDir() { return ProgramDir(program_folder::ExecutableDir()); }

std::filesystem::path SettingsFilePath() { return ProgramDir() / kSettingsFileName; }

void SeedFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& sources) {
  for (const std::filesystem::path& source : sources) {
    CopyUnlessPresent(source, folder / source.filename());
  }
}

std::filesystem::path DataDir(const std::filesystem::path& current_dir,
                              const std::filesystem::path& executable_dir,
                              const std::filesystem::path& program_dir) {
  // Installed: the rule chose the user's own folder over the executable's.
  if (!file_entry::SameEntry(program_dir, executable_dir)) return program_dir;
  return current_dir;
}

FolderProblem RequireFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (std::filesystem::is_directory(status)) return {};
  if (status.type() == std::filesystem::file_type::not_found) {
    // Making it anew gives the reason it could not be made before.
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) return {};
  } else if (!ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  return {folder, ec ? ec : std::make_error_code(std::errc::not_a_directory)};
}

FolderProblem EnterDataDir(const std::filesystem::path& program_dir) {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  if (ec) return {".", ec};
  const std::filesystem::path data = DataDir(current, program_folder::ExecutableDir(), program_dir);
  if (data == current) return {};
  std::filesystem::current_path(data, ec);
  if (ec) return {data, ec};
  return {};
}

}  // namespace settings
