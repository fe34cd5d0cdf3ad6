// The reasons of Windows: Win32 error codes in the system category, errno
// values of the C runtime in the generic one; the system's text is
// FormatMessage's, in the user's language.

#include "platform/cp932_wide.h"
#include "platform/error_reason_platform.h"

#include <windows.h>

namespace error_reason {
namespace {

// Not named by MinGW's headers.
constexpr DWORD kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED

Kind KindOfWin32(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Kind::kNoSpace;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
      return Kind::kAccessDenied;
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_READ_ONLY:
      return Kind::kReadOnly;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
      return Kind::kFolderMissing;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return Kind::kIoError;
    case kDiskQuotaExceeded:
      return Kind::kQuota;
    case ERROR_FILE_TOO_LARGE:
      return Kind::kFileTooLarge;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return Kind::kInUse;
    default:
      return Kind::kOther;
  }
}

// Windows ends its texts with a full stop and a line break.
std::wstring OneLine(std::wstring text) {
  for (wchar_t& c : text) {
    if (c == L'\n' || c == L'\r') c = L' ';
  }
  while (!text.empty() && (text.back() == L' ' || text.back() == L'.' || text.back() == L'\u3002')) {
    text.pop_back();
  }
  return text;
}

std::wstring Win32Text(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
  ::LocalFree(buffer);
  if (text.empty()) text = L"Error " + std::to_wstring(code);
  return OneLine(std::move(text));
}

// The C runtime's texts are English ASCII.
std::wstring Text(const std::error_code& error) {
  if (error.category() == std::system_category()) return Win32Text(static_cast<DWORD>(error.value()));
  return OneLine(cp932::WideFromUtf8(error.message()));
}

}  // namespace

Kind KindOf(const std::error_code& error) {
  if (!error) return Kind::kOther;
  if (error.category() == std::system_category()) return KindOfWin32(static_cast<DWORD>(error.value()));
  if (error.category() == std::generic_category()) return platform::KindOfErrno(error.value());
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() == std::generic_category()) return platform::KindOfErrno(condition.value());
  return Kind::kOther;
}

std::string SystemText(const std::error_code& error) { return cp932::FromWideLossy(Text(error)); }

std::string SystemTextUtf8(const std::error_code& error) { return cp932::Utf8FromWide(Text(error)); }

}  // namespace error_reason
