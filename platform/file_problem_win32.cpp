#include "platform/file_problem.h"

#include <windows.h>

namespace file_problem {
namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW-w64's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

Problem Of(const std::error_code& error) {
  if (error.category() == std::generic_category()) {
    // The few errors made from errno values (the standard library's own).
    if (error == std::errc::no_such_file_or_directory) return Problem::kFolderMissing;
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system) return Problem::kNotAllowed;
    if (error == std::errc::no_space_on_device) return Problem::kDiskFull;
    return Problem::kOther;
  }
  if (error.category() != std::system_category()) return Problem::kOther;
  switch (static_cast<DWORD>(error.value())) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE:
      return Problem::kFolderMissing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Problem::kNotAllowed;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
      return Problem::kDiskFull;
    default:
      return Problem::kOther;
  }
}

}  // namespace file_problem
