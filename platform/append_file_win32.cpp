#include "platform/append_file.h"

// The addition on Windows: CreateFileW with FILE_APPEND_DATA (every write
// goes to the end) and FILE_READ_DATA (for the end), sharing reading,
// writing and deleting; ReadFile at an offset, WriteFile, FlushFileBuffers,
// CloseHandle. A program that holds the file open without sharing its
// writing (a spreadsheet showing it) makes the open fail with
// ERROR_SHARING_VIOLATION.

#include "platform/file_handle_win32.h"
#include "platform/file_io_win32.h"

#include <windows.h>

#include <string>

namespace append_file {
namespace {

using platform_win32::LastError;
using platform_win32::WriteAll;

std::error_code ReadAt(HANDLE file, std::uint64_t offset, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    OVERLAPPED at{};
    const std::uint64_t position = offset + done;
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD read = 0;
    if (!::ReadFile(file, buffer + done, static_cast<DWORD>(size - done), &read, &at)) return LastError();
    if (read == 0) break;
    done += read;
  }
  if (done < size) return std::make_error_code(std::errc::io_error);  // the file shrank meanwhile
  return {};
}

}  // namespace

std::error_code Append(const std::filesystem::path& path, const Compose& compose) {
  const platform_win32::FileHandle file(::CreateFileW(path.c_str(),
                                                      FILE_APPEND_DATA | FILE_READ_DATA | SYNCHRONIZE,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return LastError();
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return std::make_error_code(std::errc::not_supported);

  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return LastError();
  const auto file_size = static_cast<std::uint64_t>(size.QuadPart);
  const std::size_t tail_size = file_size < kTailBytes ? static_cast<std::size_t>(file_size) : kTailBytes;
  std::string tail(tail_size, '\0');
  if (std::error_code ec = ReadAt(file.get(), file_size - tail_size, tail.data(), tail_size)) return ec;

  const std::string bytes = compose(End{file_size, tail});
  if (std::error_code ec = WriteAll(file.get(), bytes)) return ec;
  // The file's data and its size, the folder's entry included on NTFS.
  if (!::FlushFileBuffers(file.get())) return LastError();
  return {};
}

}  // namespace append_file
