/*
 * Opens the file just to query it and joins the two 32-bit halves of its file index into one
 * number.
 */
#include "support/file_identity.h"

#include <windows.h>

namespace testing_support {

std::uint64_t FileIdentity(const std::filesystem::path& file) {
  // Access 0 asks for no read or write rights, and full sharing lets other handles read, write or
  // delete meanwhile.
  const HANDLE handle = ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != FALSE;
  ::CloseHandle(handle);
  if (!known) return 0;
  return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

}  // namespace testing_support
