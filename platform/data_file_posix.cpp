#include "platform/data_file.h"
#include "platform/data_file_platform.h"
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace data_file {

Contents Read(const std::filesystem::path& file, std::size_t max_bytes) {
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  const platform_posix::FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    Contents missing = platform::Unreadable({errno, std::generic_category()});
    if (errno == ENOENT || errno == ENOTDIR) missing.status = Status::kMissing;
    return missing;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return platform::Unreadable({errno, std::generic_category()});
  if (S_ISDIR(st.st_mode)) return platform::Unreadable(std::make_error_code(std::errc::is_a_directory));
  if (!S_ISREG(st.st_mode) || st.st_size < 0) {
    return platform::Unreadable(std::make_error_code(std::errc::invalid_argument));
  }
  std::error_code read_error;
  Contents contents = platform::ReadToEnd(
      static_cast<std::uintmax_t>(st.st_size), max_bytes,
      [&fd, &read_error](char* into, std::size_t room) -> std::optional<std::size_t> {
        for (;;) {
          const ssize_t n = ::read(fd.get(), into, room);
          if (n >= 0) return static_cast<std::size_t>(n);
          if (errno != EINTR) {
            read_error = {errno, std::generic_category()};
            return std::nullopt;
          }
        }
      });
  if (!contents.Read() && read_error) contents.error = read_error;
  return contents;
}

}  // namespace data_file
