#pragma once

// Between the part of the reading both systems share (data_file.cpp: the
// buffer, its growth and the end of the file) and each system's own
// (data_file_posix.cpp, data_file_win32.cpp: opening, checking, one read).
// Not for callers.

#include "platform/data_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace data_file::platform {

// Reads up to `room` bytes to `into`: how many it read (0 at the end), or
// nothing on a read error.
using ReadSome = std::function<std::optional<std::size_t>(char* into, std::size_t room)>;

// The file's bytes, read through `read_some`; `reported_size` is the size the
// system gave when the file was opened (0: it reports none, as some kernel files
// do, and the file is read until a read gives nothing). A read that fails
// gives std::errc::io_error, which the caller may replace with the system's
// own error.
Contents ReadToEnd(std::uintmax_t reported_size, std::size_t max_bytes, const ReadSome& read_some);

// What a file that cannot be read gives.
inline Contents Unreadable(std::error_code why) {
  Contents contents;
  contents.error = why;
  return contents;
}

}  // namespace data_file::platform
