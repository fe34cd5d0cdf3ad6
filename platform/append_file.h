#pragma once

// Adding bytes at the end of a file that is only ever added to (the journal
// of calls), each addition on disk before it returns.
//
// The file is opened for each addition and closed again at once, so that
// between two additions another program may open it as it likes (a
// spreadsheet that takes the file for itself while it shows it), move it
// away or remove it. It is opened for appending only (O_APPEND,
// FILE_APPEND_DATA): whatever the file holds, no addition can write over it.
// It is shared with readers and other writers while it is open, and created
// when missing; a new file's folder entry is flushed too, so that a power cut
// cannot lose the file that held the row.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace append_file {

// The most bytes of the file's end that an addition is shown.
inline constexpr std::size_t kTailBytes = 4096;

// What an addition sees of the file before it writes: its size and its last
// bytes (at most kTailBytes; all of a smaller file).
struct End {
  std::uint64_t size = 0;
  std::string_view tail;
};

// Makes the bytes to add from what the file ends with (a file cut short
// gets the rest of its last line first).
using Compose = std::function<std::string(const End& end)>;

// Opens `path` (creating it), composes, writes the bytes at its end, flushes
// them to disk (fdatasync, FlushFileBuffers) and closes it. Only a regular
// file is written. Returns the error on failure; bytes written before a
// failure (a disk that filled up half-way) stay. Why it failed, in the
// user's terms: error_reason::KindOf.
std::error_code Append(const std::filesystem::path& path, const Compose& compose);

}  // namespace append_file
