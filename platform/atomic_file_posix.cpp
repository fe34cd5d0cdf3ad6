#include "platform/atomic_file.h"
#include "platform/atomic_file_platform.h"
#include "platform/file_descriptor.h"
#include "platform/file_io_posix.h"

// The replace on POSIX systems: a new temporary file, fsync, rename, and the folder synced.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace atomic_file {
namespace {

using platform_posix::LastError;
using platform_posix::WriteAll;

platform::Write WriterTo(int fd) {
  return [fd](std::string_view bytes) { return WriteAll(fd, bytes); };
}

// What the replace needs of the name it replaces, from one status read of
// it: the file to write (where a symbolic link leads) and that file's mode.
struct Target {
  std::filesystem::path file;
  bool exists = false;
  mode_t mode = 0;  // permission and set-id bits, when it exists
};

Target Inspect(const std::filesystem::path& requested) {
  Target target{requested};
  struct stat st {};
  if (::lstat(requested.c_str(), &st) != 0) return target;
  if (S_ISLNK(st.st_mode)) {
    target.file = WriteTarget(requested);
    if (::stat(target.file.c_str(), &st) != 0) return target;
  }
  target.exists = true;
  target.mode = st.st_mode & 07777;
  return target;
}

// ".<name>.XXXXXX", the X made unique at creation.
constexpr std::string_view kTempTail = "XXXXXX";

std::string TempPrefix(const std::filesystem::path& target) {
  // Built piece by piece: g++ 12 warns falsely of overlapping copies in
  // "." + name + "." once the optimiser inlines it.
  std::string prefix(1, '.');
  prefix += target.filename().string();
  prefix += '.';
  return prefix;
}

// Creates `name` (its tail of X's replaced by letters and digits until the
// name is new) with `mode`, as mkostemp does with 0600: a replaced file's
// mode is then the new file's from its creation, without a change of mode
// afterwards where the process's file mode mask lets it through whole.
int CreateUnique(std::string& name, mode_t mode) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static thread_local std::uint64_t state =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 32) ^ reinterpret_cast<std::uintptr_t>(&state) ^ 1;
  const std::size_t tail = name.size() - kTempTail.size();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    for (std::size_t i = tail; i < name.size(); ++i) {
      state ^= state << 13;  // xorshift: unpredictable enough for a name, free of system calls
      state ^= state >> 7;
      state ^= state << 17;
      name[i] = kLetters[state % (sizeof kLetters - 1)];
    }
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The temporary file until it has been renamed over the target: removed if
// anything, an exception included, stops the replace before that. It is
// created with the replaced file's mode; a new file is the user's alone
// (0600): call records, settings and phone books are nobody else's to read.
class TempFile {
 public:
  explicit TempFile(const Target& target)
      : name_((target.file.parent_path() / (TempPrefix(target.file) + std::string(kTempTail))).string()),
        fd_(CreateUnique(name_, target.exists ? (target.mode & 0777) : 0600)) {}
  ~TempFile() {
    if (fd_ < 0) return;  // never created
    if (open_) ::close(fd_);
    if (!renamed_) ::unlink(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool Created() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // The replaced file's mode exactly: the mask may have taken bits, and the
  // set-id and sticky bits are not given at creation. (As ever, a mode the
  // system refuses leaves the new file's.)
  void TakeMode(const Target& target) {
    if (!target.exists) return;
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && (st.st_mode & 07777) == target.mode) return;
    ::fchmod(fd_, target.mode);
  }

  std::error_code FlushAndClose() {
    std::error_code ec;
    if (::fsync(fd_) != 0) ec = LastError();
    open_ = false;
    if (::close(fd_) != 0 && !ec) ec = LastError();
    return ec;
  }

  std::error_code RenameOver(const std::filesystem::path& target) {
    if (::rename(name_.c_str(), target.c_str()) != 0) return LastError();
    renamed_ = true;
    return {};
  }

 private:
  std::string name_;
  int fd_;
  bool open_ = true;
  bool renamed_ = false;
};

// The folder takes no new file: the file itself is written from its start,
// cut to the new length and flushed, if it is a regular file that may be
// written. Otherwise `refused`, the folder's answer, is the error.
//
// The disk space for a longer text is taken before the first byte is
// overwritten: a full disk, a quota or a file size limit then refuses the
// write and leaves the file as it was, where writing first would leave the
// new text cut at the old length (a history without its oldest lines).
std::error_code RewriteInPlace(const std::filesystem::path& target, const platform::Fill& fill,
                               std::error_code refused) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return refused;
  const platform_posix::FileDescriptor closer(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return refused;
  std::string bytes;
  if (std::error_code ec = platform::Gather(fill, bytes)) return ec;
  const off_t old_size = st.st_size;
  const off_t new_size = static_cast<off_t>(bytes.size());
  if (new_size > old_size) {
    // posix_fallocate gives the error number rather than setting errno.
    if (const int error = ::posix_fallocate(fd, old_size, new_size - old_size); error != 0) {
      static_cast<void>(::ftruncate(fd, old_size));  // whatever was added goes again
      return {error, std::generic_category()};
    }
  }
  if (std::error_code ec = WriteAll(fd, bytes)) return ec;
  if (::ftruncate(fd, new_size) != 0 || ::fsync(fd) != 0) return LastError();
  return {};
}

bool IsTempTail(std::string_view tail) {
  return tail.size() == kTempTail.size() &&
         std::all_of(tail.begin(), tail.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

}  // namespace

// The steps common to both forms: `fill` writes the temporary file (or the
// file itself, written in place).
std::error_code platform::ReplaceWith(const std::filesystem::path& requested, const platform::Fill& fill) {
  const Target target = Inspect(requested);
  TempFile temp(target);
  if (!temp.Created()) return RewriteInPlace(target.file, fill, LastError());
  if (std::error_code ec = fill(WriterTo(temp.Fd()))) return ec;
  temp.TakeMode(target);
  if (std::error_code ec = temp.FlushAndClose()) return ec;
  if (std::error_code ec = temp.RenameOver(target.file)) return ec;
  // The rename is only durable once the folder's entry is on disk too; the
  // file is replaced all the same when that flush fails.
  static_cast<void>(platform_posix::SyncFolder(target.file.parent_path()));
  return {};
}

int RemoveLeftovers(const std::filesystem::path& target) {
  const std::filesystem::path file = WriteTarget(target);
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  const std::string prefix = TempPrefix(file);
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || !IsTempTail(std::string_view(name).substr(prefix.size()))) continue;
    // Only plain files, as the replace makes them; never through a link.
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace atomic_file
