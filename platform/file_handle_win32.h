#pragma once

// Windows only: a file handle that is closed when it goes out of scope, for
// the *_win32.cpp files that open files (the Windows twin of
// file_descriptor.h).

#include <windows.h>

namespace platform_win32 {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // INVALID_HANDLE_VALUE when the file was not opened.
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace platform_win32
