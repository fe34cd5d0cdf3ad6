/*
 * Judges by the attribute bits alone, without opening the file.
 */
#include "platform/write_permission.h"

#include <windows.h>

namespace write_permission {

std::error_code ExistingFileRefusesWrites(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  // Windows does not enforce the read-only bit on directories, so a directory carrying it passes.
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
  return {ERROR_FILE_READ_ONLY, std::system_category()};
}

}  // namespace write_permission
