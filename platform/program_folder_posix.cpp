// The program folder's questions to a POSIX system: the executable's folder
// (/proc/self/exe), write access for the real user (access(2)), the XDG
// data folder, and where the package lays out the administrator's files.

#include "platform/program_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace program_folder {
namespace {

// An environment variable that holds an absolute path; XDG asks programs to
// ignore relative ones.
std::filesystem::path AbsolutePathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path HomeDir() {
  std::filesystem::path home = AbsolutePathFromEnvironment("HOME");
  if (!home.empty()) return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') return entry->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("cannot find the program's folder: " + ec.message());
  return exe.parent_path();
}

bool UserCanWriteFolder(const std::filesystem::path& dir) {
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool UserCanWriteFile(const std::filesystem::path& file) {
  return ::access(file.c_str(), W_OK) == 0;
}

std::filesystem::path PerUserDir() {
  std::filesystem::path data = AbsolutePathFromEnvironment("XDG_DATA_HOME");
  if (data.empty()) {
    const std::filesystem::path home = HomeDir();
    if (home.empty()) return {};
    data = home / ".local" / "share";
  }
  return data / "yobelo";
}

void CreatePerUserDir(const std::filesystem::path& dir) {
  // From the top down, each missing folder made with 0700; the file mode
  // mask can only take bits away from that.
  std::filesystem::path on_the_way;
  for (const std::filesystem::path& part : dir) {
    on_the_way /= part;
    if (::mkdir(on_the_way.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

std::vector<std::filesystem::path> AdministratorFiles(const std::filesystem::path& executable_dir) {
  // The settings in /etc whatever the prefix, as the start-at-login entry;
  // the shared data below the same prefix as the programs.
  const std::filesystem::path shared = (executable_dir / RINGDEX_SHARED_DATA_FROM_PROGRAMS).lexically_normal();
  return {std::filesystem::path(RINGDEX_ADMIN_SETTINGS_DIR) / "ringdex.ini", shared / "shigai.txt"};
}

}  // namespace program_folder
