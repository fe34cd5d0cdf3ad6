#include "platform/data_file.h"
#include "platform/data_file_platform.h"
#include "platform/file_handle_win32.h"
#include "platform/file_io_win32.h"

// Reading on Windows: the file opened through its UTF-16 name, sharing reads,
// writes and deletes, so that another program (or our own replace) is never
// kept from its work by a read. Only a file on a disk is read: a folder, a
// device or a pipe counts as a file that cannot be read.

#include <windows.h>

namespace data_file {

Contents Read(const std::filesystem::path& file, std::size_t max_bytes) {
  const platform_win32::FileHandle handle(
      ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.get() == INVALID_HANDLE_VALUE) {
    const std::error_code error = platform_win32::LastError();
    Contents missing = platform::Unreadable(error);
    if (error.value() == ERROR_FILE_NOT_FOUND || error.value() == ERROR_PATH_NOT_FOUND) {
      missing.status = Status::kMissing;
    }
    return missing;
  }
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK) {
    return platform::Unreadable(std::make_error_code(std::errc::invalid_argument));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  if (!::GetFileInformationByHandle(handle.get(), &info) || !::GetFileSizeEx(handle.get(), &size)) {
    return platform::Unreadable(platform_win32::LastError());
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return platform::Unreadable(std::make_error_code(std::errc::is_a_directory));
  }
  if (size.QuadPart < 0) return platform::Unreadable(std::make_error_code(std::errc::invalid_argument));
  std::error_code read_error;
  Contents contents = platform::ReadToEnd(
      static_cast<std::uintmax_t>(size.QuadPart), max_bytes,
      [&handle, &read_error](char* into, std::size_t room) -> std::optional<std::size_t> {
        const DWORD want = room > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(room);
        DWORD got = 0;
        if (!::ReadFile(handle.get(), into, want, &got, nullptr)) {
          read_error = platform_win32::LastError();
          return std::nullopt;
        }
        return got;
      });
  if (!contents.Read() && read_error) contents.error = read_error;
  return contents;
}

}  // namespace data_file
