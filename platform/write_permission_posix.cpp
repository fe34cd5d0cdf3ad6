/*
 * Tests the mode bits first, then this process's own access.
 */
#include "platform/write_permission.h"

#include <sys/stat.h>
#include <unistd.h>

namespace write_permission {

bool ExistingFileRefusesWrites(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // Root's 0644 file has a write bit, yet access refuses ordinary users.
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace write_permission
