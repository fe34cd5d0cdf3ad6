/*
 * Makes files and folders refuse writes through their mode and, for root, whom the mode does not
 * stop, the immutable flag. An immutable file takes no mode change, so the mode is set before the
 * flag goes on and after it comes off. TempDir creates its folder and lifts both throughout the
 * tree before removing it.
 */
#include "support/temp_dir.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testing_support {
namespace {

// For a folder or a regular file (never through a link).
void SetImmutable(const std::filesystem::path& path, bool on) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  int flags = 0;
  // The current flags are read first so that the others survive. Failures are ignored: where the
  // file system has no such flags, the mode alone remains.
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    int wanted = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (wanted != flags) ::ioctl(fd, FS_IOC_SETFLAGS, &wanted);
  }
  ::close(fd);
}

}  // namespace

void MakeFolderReadOnly(const std::filesystem::path& dir) {
  std::filesystem::permissions(dir, std::filesystem::perms(0555));
  if (::geteuid() == 0) SetImmutable(dir, true);
}

void MakeFileReadOnly(const std::filesystem::path& file) {
  std::filesystem::permissions(file, std::filesystem::perms(0444));
  if (::geteuid() == 0) SetImmutable(file, true);
}

void MakeFileWritable(const std::filesystem::path& file) {
  SetImmutable(file, false);
  std::filesystem::permissions(file, std::filesystem::perms(0644));
}

void MakeFolderWritable(const std::filesystem::path& dir) {
  SetImmutable(dir, false);
  // Adding keeps the other bits: 0555 becomes 0755.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
}

void MakeFolderAndItsFilesReadOnly(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // is_regular_file follows links, so links are ruled out separately; otherwise the mode of
    // their target would change. Subfolders are left as they are.
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    MakeFileReadOnly(entry.path());
  }
  MakeFolderReadOnly(dir);
}

void MakeFolderAndItsFilesWritable(const std::filesystem::path& dir) {
  MakeFolderWritable(dir);
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    MakeFileWritable(entry.path());
  }
}

TempDir::TempDir() {
  // mkdtemp overwrites the six X in place, so path_ is taken from the string afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "ringdex-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only folders behind; give write access back first.
  SetImmutable(path_, false);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  // A subfolder is entered only at the increment, after the body has made it accessible.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_symlink(ec)) SetImmutable(it->path(), false);
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
