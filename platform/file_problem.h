#pragma once

// What a failed file operation means to the person who has to fix it, from
// the system's error code: each system has its own codes for the same few
// problems.

#include <system_error>

namespace file_problem {

enum class Problem {
  kFolderMissing,  // a folder on the way is not there (a master folder gone)
  kNotAllowed,     // no permission, or a read-only file, folder or disk
  kDiskFull,       // no space left, or the user's quota used up
  kOther,
};

Problem Of(const std::error_code& error);

}  // namespace file_problem
