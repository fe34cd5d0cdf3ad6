/*
 * Uses the inode number as the identity; stat follows symbolic links, so a link gives its target's
 * number.
 */
#include "support/file_identity.h"

#include <sys/stat.h>

namespace testing_support {

std::uint64_t FileIdentity(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_ino);
}

}  // namespace testing_support
