/*
 * Decides from one attribute query; access lists are not consulted.
 */
#include "platform/write_permission.h"

#include <windows.h>

namespace write_permission {

bool ExistingFileRefusesWrites(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  // Windows does not enforce the read-only attribute on folders, so they refuse nothing here.
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace write_permission
