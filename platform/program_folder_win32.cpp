#include "platform/program_folder.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace program_folder {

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

}  // namespace program_folder
