/*
 * Works on names without opening them: lstat where a link itself counts as an entry, stat where
 * links are followed to their target.
 */
#include "platform/file_entry.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>

#include <cerrno>

namespace file_entry {

bool NothingUnder(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::error_code RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // Only these two errors reach the fallback; EEXIST, for a name already taken, is returned as it
  // is and compares equal to std::errc::file_exists.
  if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
  // A file system without the flag: check first, good enough for one instance.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return std::make_error_code(std::errc::file_exists);
  if (::rename(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
  return {};
}

bool SameEntry(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  // An inode number is unique only within its device, so both must match.
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace file_entry
