// The program folder's questions to Windows: whether the user may create a
// file in a folder or write a file (asked by trying, so that access control
// lists and read-only media answer for themselves), the user's local
// application data folder, and the administrator's files beside the
// programs.

#include "common/program_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace settings {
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

std::vector<std::filesystem::path> AdministratorFiles(const std::filesystem::path& executable_dir) {
  // The installer puts the area codes beside the programs; the administrator
  // puts a ringdex.ini there for every user (or runs ringcfg as
  // administrator, which then writes it there).
  return {executable_dir / L"ringdex.ini", executable_dir / L"shigai.txt"};
}

}  // namespace settings
