// Appending on Linux: the file opened with O_APPEND, so that each write goes
// to its end, and locked (flock) while its size is looked at, it is renamed
// when full and the line is written. A process that waited for the lock of
// a file renamed meanwhile finds the name leading to another file, and opens
// that one. A line the disk has room for only in part is taken back.

#include "platform/log_file.h"

#include "platform/file_descriptor.h"
#include "platform/file_io_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace log_file {
namespace {

using platform_posix::LastError;
using platform_posix::WriteAll;

// Whether the name still leads to the file that is open.
bool StillNamed(const std::filesystem::path& file, const struct stat& open) {
  struct stat named {};
  return ::stat(file.c_str(), &named) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace

std::filesystem::path OlderFile(const std::filesystem::path& file) {
  std::filesystem::path older = file;
  older += ".1";
  return older;
}

std::error_code Append(const std::filesystem::path& file, std::string_view line, std::uintmax_t max_bytes) {
  // A few rounds at most: each one follows a rename by another process.
  for (int round = 0; round < 8; ++round) {
    // Non-blocking: a FIFO under the name would otherwise wait for a reader.
    const platform_posix::FileDescriptor fd(
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644));
    if (fd.get() < 0) return LastError();
    // Without a lock (a file system that has none) the line still goes.
    while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat open {};
    if (::fstat(fd.get(), &open) != 0) return LastError();
    if (!S_ISREG(open.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    if (!StillNamed(file, open)) continue;
    const auto size = static_cast<std::uintmax_t>(open.st_size);
    // The lock goes with the old file; the new one is made anew.
    if (size > 0 && size + line.size() > max_bytes && ::rename(file.c_str(), OlderFile(file).c_str()) == 0) {
      continue;
    }
    const std::error_code ec = WriteAll(fd.get(), line);
    // A full disk takes part of a line: the part goes again, so that the
    // file never holds a line cut short before the next one.
    if (ec) (void)::ftruncate(fd.get(), static_cast<off_t>(size));
    return ec;
  }
  return std::make_error_code(std::errc::resource_unavailable_try_again);
}

}  // namespace log_file
