#include "platform/file_problem.h"

#include <cerrno>

namespace file_problem {

Problem Of(const std::error_code& error) {
  if (error.category() != std::generic_category() && error.category() != std::system_category()) {
    return Problem::kOther;
  }
  switch (error.value()) {
    case ENOENT:
    case ENOTDIR:
      return Problem::kFolderMissing;
    case EACCES:
    case EPERM:
    case EROFS:
      return Problem::kNotAllowed;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Problem::kDiskFull;
    default:
      return Problem::kOther;
  }
}

}  // namespace file_problem
