#include "platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace data_file {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

Contents Unreadable() { return Contents{}; }

}  // namespace

Contents Read(const std::filesystem::path& file, std::size_t max_bytes) {
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    Contents missing;
    if (errno == ENOENT || errno == ENOTDIR) missing.status = Status::kMissing;
    return missing;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    return Unreadable();
  }
  try {
    // One byte more than the size, so that a file read whole shows as a short
    // read and needs no second call to find its end.
    std::size_t capacity = std::max<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, 4096);
    Contents contents{Status::kRead, std::make_unique_for_overwrite<char[]>(capacity), 0};
    for (;;) {
      if (contents.size == capacity) {
        // It grew since fstat (or tells no size, as some kernel files do).
        if (capacity > max_bytes) return Unreadable();
        const std::size_t larger_size = std::min(capacity * 2, max_bytes + 1);
        auto larger = std::make_unique_for_overwrite<char[]>(larger_size);
        std::memcpy(larger.get(), contents.data.get(), contents.size);
        contents.data = std::move(larger);
        capacity = larger_size;
      }
      const ssize_t n = ::read(fd.get(), contents.data.get() + contents.size, capacity - contents.size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return Unreadable();
      }
      if (n == 0) break;
      contents.size += static_cast<std::size_t>(n);
      // A short read at or past the size fstat gave is the end. A file that
      // tells no size is read until a read gives nothing.
      if (st.st_size > 0 && contents.size < capacity &&
          contents.size >= static_cast<std::size_t>(st.st_size)) {
        break;
      }
    }
    if (contents.size > max_bytes) return Unreadable();
    return contents;
  } catch (const std::bad_alloc&) {
    return Unreadable();
  }
}

}  // namespace data_file
