/*
 * Waits for an exclusive flock on the folder's own descriptor, whose closing releases it.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

FolderLock::FolderLock(const std::filesystem::path& folder) {
  // An empty path stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  held_ = fd;
}

FolderLock::~FolderLock() {
  if (held_ >= 0) ::close(static_cast<int>(held_));
}
