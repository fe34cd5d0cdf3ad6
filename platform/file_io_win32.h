#pragma once

// Windows only: the small steps of file work that the *_win32.cpp files
// share (the data file reader, the replace, the addition at a file's end,
// the log).

#include <windows.h>

#include <string_view>
#include <system_error>

namespace platform_win32 {

// GetLastError() as an error code of the system category.
std::error_code LastError();

// Writes all of `bytes` to `file` at its file pointer (at its end, for a file
// opened for appending), in pieces that fit a DWORD. The first error ends it.
std::error_code WriteAll(HANDLE file, std::string_view bytes);

}  // namespace platform_win32
