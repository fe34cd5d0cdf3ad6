#include "common/atomic_file.h"

// What both platforms share; the replace itself is in atomic_file_posix.cpp
// and atomic_file_win32.cpp.

namespace atomic_file {

std::filesystem::path WriteTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace atomic_file
