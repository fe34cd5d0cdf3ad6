/*
 * Opens the file once, has fstat check the open descriptor, then lends that descriptor to
 * ReadToEnd through a lambda, so the check and the reads concern the same file even if its name is
 * replaced meanwhile.
 */
#include "platform/data_file.h"
#include "platform/data_file_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
  // An empty regular file passes with size 0, which ReadToEnd takes as no size told, so it ends at
  // the first read that gives 0.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return platform::Unreadable();
  return platform::ReadToEnd(static_cast<std::uintmax_t>(st.st_size), max_bytes,
                             [&fd](char* into, std::size_t room) -> std::optional<std::size_t> {
                               for (;;) {
                                 const ssize_t n = ::read(fd.get(), into, room);
                                 if (n >= 0) return static_cast<std::size_t>(n);
                                 // EINTR means a signal came before any byte was read, so the same
                                 // read is repeated.
                                 if (errno != EINTR) return std::nullopt;
                               }
                             });
}

}  // namespace data_file
