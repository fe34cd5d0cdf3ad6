#include "platform/append_file.h"

// The addition on POSIX systems: open with O_APPEND, pread the end, write,
// fdatasync, close; a new file's folder is synced as well.

#include "platform/file_descriptor.h"
#include "platform/file_io_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace append_file {
namespace {

using platform_posix::FileDescriptor;
using platform_posix::LastError;
using platform_posix::WriteAll;

// Non-blocking: a FIFO put under the name must not hang the writer's thread.
constexpr int kFlags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

std::error_code ReadAt(int fd, std::uint64_t offset, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < size) return std::make_error_code(std::errc::io_error);  // the file shrank meanwhile
  return {};
}

}  // namespace

std::error_code Append(const std::filesystem::path& path, const Compose& compose) {
  bool created = false;
  int fd = ::open(path.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
  }
  const FileDescriptor file(fd);
  if (file.get() < 0) return LastError();

  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return LastError();
  if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::not_supported);

  const auto size = static_cast<std::uint64_t>(st.st_size);
  const std::size_t tail_size = size < kTailBytes ? static_cast<std::size_t>(size) : kTailBytes;
  std::string tail(tail_size, '\0');
  if (std::error_code ec = ReadAt(file.get(), size - tail_size, tail.data(), tail_size)) return ec;

  const std::string bytes = compose(End{size, tail});
  if (std::error_code ec = WriteAll(file.get(), bytes)) return ec;
  if (::fdatasync(file.get()) != 0) return LastError();
  if (created) return platform_posix::SyncFolder(path.parent_path());
  return {};
}

}  // namespace append_file
