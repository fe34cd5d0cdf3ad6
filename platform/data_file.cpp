// What both systems share in reading a data file whole: one buffer a byte
// larger than the file, so that a file read whole shows as a short read and
// needs no second call to find its end; grown only when the file grows.

#include "platform/data_file_platform.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace data_file::platform {

Contents ReadToEnd(std::uintmax_t reported_size, std::size_t max_bytes, const ReadSome& read_some) {
  const std::error_code too_large = std::make_error_code(std::errc::file_too_large);
  if (reported_size > max_bytes) return Unreadable(too_large);
  try {
    std::size_t capacity = std::max<std::size_t>(static_cast<std::size_t>(reported_size) + 1, 4096);
    Contents contents{Status::kRead, std::make_unique_for_overwrite<char[]>(capacity), 0, {}};
    for (;;) {
      if (contents.size == capacity) {
        // It grew since it was opened (or reports no size).
        if (capacity > max_bytes) return Unreadable(too_large);
        const std::size_t larger_size = std::min(capacity * 2, max_bytes + 1);
        auto larger = std::make_unique_for_overwrite<char[]>(larger_size);
        std::memcpy(larger.get(), contents.data.get(), contents.size);
        contents.data = std::move(larger);
        capacity = larger_size;
      }
      const std::optional<std::size_t> got = read_some(contents.data.get() + contents.size, capacity - contents.size);
      if (!got) return Unreadable(std::make_error_code(std::errc::io_error));
      if (*got == 0) break;
      contents.size += *got;
      // A short read at or past the size reported at the open is the end.
      if (reported_size > 0 && contents.size < capacity && contents.size >= reported_size) break;
    }
    if (contents.size > max_bytes) return Unreadable(too_large);
    return contents;
  } catch (const std::bad_alloc&) {
    return Unreadable(std::make_error_code(std::errc::not_enough_memory));
  }
}

}  // namespace data_file::platform
