#include "platform/single_instance.h"

#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <system_error>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string SystemText(int error) { return std::generic_category().message(error); }

// The user's own lock file: a regular file of this user under that name
// alone. Anything else there was put by someone else (or left by a
// mistake) and is never locked: another user could hold a lock on it, or
// take it away under a running logger.
bool IsOwnLockFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

int FlockRetried(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// The folder's own lock, as settings writes take it, for the moment the
// guard takes something away from under the lock file's name: two loggers
// started together must not take away each other's new lock file. Waited
// for a few seconds at most: nobody keeps a program from starting by
// holding it.
class FolderTurn {
 public:
  explicit FolderTurn(int folder) : folder_(folder) {
    const auto give_up = std::chrono::steady_clock::now() + 5s;
    while (FlockRetried(folder, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > give_up) return;
      std::this_thread::sleep_for(20ms);
    }
    held_ = true;
  }
  ~FolderTurn() {
    if (held_) ::flock(folder_, LOCK_UN);
  }
  FolderTurn(const FolderTurn&) = delete;
  FolderTurn& operator=(const FolderTurn&) = delete;

  bool Held() const { return held_; }

 private:
  int folder_;
  bool held_ = false;
};

// Takes away what lies under `leaf` in `folder` and is not the user's own
// lock file: a link or another user's file is removed, an empty folder
// too, and a folder with something in it is set aside, untouched, under a
// name of its own. Gives what went wrong, or nothing.
std::string TakeAway(int folder, const std::string& leaf) {
  const FolderTurn turn(folder);
  if (!turn.Held()) return "something else lies under its name, and another program keeps the folder locked";
  struct stat st {};
  if (::fstatat(folder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? std::string() : "cannot look at what lies under its name: " + SystemText(errno);
  }
  if (IsOwnLockFile(st)) return {};  // made meanwhile by another logger starting
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(folder, leaf.c_str(), 0) == 0) return {};
    return "something else lies under its name and cannot be removed: " + SystemText(errno);
  }
  if (::unlinkat(folder, leaf.c_str(), AT_REMOVEDIR) == 0) return {};
  if (errno == ENOTEMPTY || errno == EEXIST) {
    const std::string aside = leaf + ".moved-" + std::to_string(std::random_device{}());
    if (::renameat(folder, leaf.c_str(), folder, aside.c_str()) == 0) return {};
  }
  return "a folder lies under its name and cannot be moved away: " + SystemText(errno);
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(std::string_view name, const std::filesystem::path& folder) {
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  const std::string leaf = "." + std::string(name) + ".lock";
  lock_file_ = where / leaf;
  const platform_posix::FileDescriptor folder_fd(::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const int dir = folder_fd.get();
  if (dir < 0) {
    problem_ = "cannot open its folder: " + SystemText(errno);
    return;
  }
  for (int attempt = 0; problem_.empty(); ++attempt) {
    // Read-only is enough for the lock, and works on a read-only disk too.
    // O_NOFOLLOW: a link under the name is never followed to a file elsewhere.
    const int fd =
        ::openat(dir, leaf.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
    const int open_error = errno;
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && IsOwnLockFile(st)) {
      // Private, so that no other user can open it and hold the lock.
      if ((st.st_mode & 07777) != 0600) ::fchmod(fd, 0600);
      if (FlockRetried(fd, LOCK_EX | LOCK_NB) == 0) {
        // The lock lives as long as this descriptor; the system drops it
        // when the process ends in any way.
        held_ = fd;
      } else {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) already_exists_ = true;
        else problem_ = "cannot lock it: " + SystemText(error);
      }
      break;
    }
    // Opened but not the user's own lock file, or not opened at all: what
    // lies under the name decides.
    const int why = fd >= 0 ? EEXIST : open_error;
    if (fd >= 0) ::close(fd);
    if (::fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      problem_ = "cannot create it: " + SystemText(why);
    } else if (IsOwnLockFile(st)) {
      // The user's own file, and so perhaps another logger's: never taken away.
      problem_ = "cannot open it: " + SystemText(why);
    } else if (attempt > 0) {
      problem_ = "something else lies under its name again";
    } else {
      problem_ = TakeAway(dir, leaf);
    }
  }
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (held_ >= 0) ::close(static_cast<int>(held_));
}
