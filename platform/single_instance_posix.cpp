#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// The user's runtime folder is private to the user already; /tmp is shared by
// everyone, so there the user id goes into the name.
std::string LockPath(std::string_view name) {
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (runtime_dir != nullptr && *runtime_dir != '\0') {
    return std::string(runtime_dir) + "/" + std::string(name) + ".lock";
  }
  return "/tmp/" + std::string(name) + "-" + std::to_string(::getuid()) + ".lock";
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(std::string_view name) {
  const std::string path = LockPath(name);
  // O_NOFOLLOW: in a shared folder a link planted by someone else is refused
  // rather than followed.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;  // no lock file at all: run without the guard
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
    // A file of another user could be held by that user to keep us out.
    ::close(fd);
    return;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    already_exists_ = (errno == EWOULDBLOCK);
    ::close(fd);
    return;
  }
  // The lock lives as long as this descriptor; the system drops it when the
  // process ends in any way.
  held_ = fd;
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (held_ >= 0) ::close(static_cast<int>(held_));
}
