// Appending on Windows: the file opened for appending alone
// (FILE_APPEND_DATA), so that each write goes to its end whatever another
// process wrote meanwhile, and sharing everything, so that the rename of a
// full file never waits for a reader. The processes take turns through a
// mutex of the session named after the file.

#include "platform/log_file.h"

#include "platform/file_handle_win32.h"
#include "platform/file_io_win32.h"
#include "platform/mutex_name_win32.h"

#include <windows.h>

#include <string>

namespace log_file {
namespace {

using platform_win32::LastError;
using platform_win32::WriteAll;

class Turn {
 public:
  explicit Turn(const std::filesystem::path& file)
      : mutex_(::CreateMutexW(nullptr, FALSE, platform_win32::MutexNameOf(L"ringdex-log-", file).c_str())) {
    if (mutex_ == nullptr) return;  // without it the line still goes
    const DWORD waited = ::WaitForSingleObject(mutex_, INFINITE);
    // Abandoned: a writer ended in the middle of its line; the turn is ours.
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  ~Turn() {
    if (held_) ::ReleaseMutex(mutex_);
    if (mutex_ != nullptr) ::CloseHandle(mutex_);
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  HANDLE mutex_;
  bool held_ = false;
};

}  // namespace

std::filesystem::path OlderFile(const std::filesystem::path& file) {
  std::filesystem::path older = file;
  older += L".1";
  return older;
}

std::error_code Append(const std::filesystem::path& file, std::string_view line, std::uintmax_t max_bytes) {
  const Turn turn(file);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) &&
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    const std::uintmax_t size = (std::uintmax_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    if (size > 0 && size + line.size() > max_bytes) {
      const std::filesystem::path older = OlderFile(file);
      ::MoveFileExW(file.c_str(), older.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
  }
  const platform_win32::FileHandle handle(::CreateFileW(file.c_str(), FILE_APPEND_DATA,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) return LastError();
  return WriteAll(handle.get(), line);
}

}  // namespace log_file
