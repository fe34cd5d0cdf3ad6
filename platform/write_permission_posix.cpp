/*
 * Asks the kernel about write access first, then checks the mode bits.
 */
#include "platform/write_permission.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace write_permission {

std::error_code ExistingFileRefusesWrites(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  if (::access(path.c_str(), W_OK) != 0) return {errno, std::generic_category()};
  // Root passes access() even at mode 0444; 0444 & 0222 is 0, so this refuses.
  if ((st.st_mode & 0222) == 0) return std::make_error_code(std::errc::permission_denied);
  return {};
}

}  // namespace write_permission
