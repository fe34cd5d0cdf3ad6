/*
 * Keeps a file open for reading with a share mode that admits other readers only, until Release or
 * the destructor closes the handle.
 */
#include "support/held_file.h"

#include <windows.h>

#include <stdexcept>

namespace testing_support {

HeldFile::HeldFile(const std::filesystem::path& file)
    : handle_(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {
  if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + file.string());
}

HeldFile::~HeldFile() { Release(); }

void HeldFile::Release() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(handle_);
  // Marks the file as let go, so that the destructor does not close the handle a second time after
  // an early Release.
  handle_ = INVALID_HANDLE_VALUE;
}

}  // namespace testing_support
