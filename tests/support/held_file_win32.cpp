#include "support/held_file.h"

#include <windows.h>

#include <stdexcept>

namespace testing_support {

namespace {

HANDLE Hold(const std::filesystem::path& file) {
  return ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

// A writer that has just written the file may not have closed it yet (its
// flush and close come after the bytes can be seen), and a file open for
// writing cannot be held: wait for it as the other program would.
HeldFile::HeldFile(const std::filesystem::path& file) : handle_(Hold(file)) {
  for (int tries = 0; handle_ == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION && tries < 500;
       ++tries) {
    ::Sleep(10);
    handle_ = Hold(file);
  }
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
