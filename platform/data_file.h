#pragma once

// Opening a data or settings file for reading (phone book, area-code file,
// master phone book, ringdex.ini, history): the whole file in one piece.
//
// Only a regular file is read. A FIFO, a device, a folder or a socket under
// the name counts as a file that cannot be read, and so does a file larger
// than the cap: the open never waits (a FIFO without a writer would block the
// user-interface thread for ever) and a read never grows without bound (a
// link to /dev/zero would take all memory).

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace data_file {

// No real phone book, area-code file or history comes near this.
inline constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

enum class Status {
  kRead,
  kMissing,     // nothing under the name (or a folder on the way is missing)
  kUnreadable,  // there, but not a regular file, too large, no access, a read error
};

// The file's bytes, in memory that is not cleared first: the readers go
// through every byte anyway, and clearing would be one more pass.
struct Contents {
  Status status = Status::kUnreadable;
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  // Why it was not read: the system's error, std::errc::is_a_directory or
  // invalid_argument for what is no regular file, file_too_large past the
  // cap, not_enough_memory.
  std::error_code error;

  bool Read() const { return status == Status::kRead; }
  std::string_view View() const { return {data.get(), size}; }
};

// The whole file, with one read call where the file does not grow meanwhile.
// Never throws: running out of memory counts as unreadable.
Contents Read(const std::filesystem::path& file, std::size_t max_bytes = kMaxBytes);

}  // namespace data_file
