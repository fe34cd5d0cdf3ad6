// The program folder's questions to Windows: the executable's folder
// (GetModuleFileNameW, however long its path), whether the user may create a
// file in a folder or write a file (asked by trying, so that access control
// lists and read-only media answer for themselves), the user's local
// application data folder, and the administrator's files beside the
// programs.

#include "platform/program_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace program_folder {
namespace {

bool CanOpen(const std::filesystem::path& path, DWORD disposition, DWORD flags) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

}  // namespace

std::filesystem::path ExecutableDir() {
  // No length limit: the buffer grows until the whole path fits (a long path
  // may pass MAX_PATH; the function then cuts it and says so only by filling
  // the buffer).
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) throw std::runtime_error("cannot find the program's folder");
    if (n < name.size()) {
      name.resize(n);
      break;
    }
    if (name.size() >= 32768) throw std::runtime_error("cannot find the program's folder");
    name.resize(name.size() * 2);
  }
  return std::filesystem::path(name).parent_path();
}

bool UserCanWriteFolder(const std::filesystem::path& dir) {
  // A name of our own that nothing else uses; the file goes away on close.
  const std::wstring probe = L".ringdex-write-probe-" + std::to_wstring(::GetCurrentProcessId());
  return CanOpen(dir / probe, CREATE_NEW,
                 FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE);
}

bool UserCanWriteFile(const std::filesystem::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
  return CanOpen(file, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

std::filesystem::path PerUserDir() {
  PWSTR folder = nullptr;
  std::filesystem::path result;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder))) {
    result = std::filesystem::path(std::wstring(folder)) / L"yobelo";
  }
  ::CoTaskMemFree(folder);
  return result;
}

void CreatePerUserDir(const std::filesystem::path& dir) {
  std::error_code ignored;  // a later write reports it, naming the file
  std::filesystem::create_directories(dir, ignored);
}

std::vector<std::filesystem::path> AdministratorFiles(const std::filesystem::path& executable_dir) {
  // The installer puts the area codes beside the programs; the administrator
  // puts a ringdex.ini there for every user (or runs ringcfg as
  // administrator, which then writes it there).
  return {executable_dir / L"ringdex.ini", executable_dir / L"shigai.txt"};
}

}  // namespace program_folder
