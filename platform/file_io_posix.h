#pragma once

// Linux only: the small steps of writing a file that the *_posix.cpp files
// share (the replace, the addition at a file's end, the log).

#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform_posix {

// errno as an error code.
std::error_code LastError();

// Writes all of `bytes` to `fd`, again after a write cut short or one
// interrupted by a signal. The first error ends it.
std::error_code WriteAll(int fd, std::string_view bytes);

// Flushes `folder`'s entries to disk (the current folder when empty): a file
// made or renamed there is only durable once its entry is. A file system
// that cannot flush a folder (EINVAL) counts as done.
std::error_code SyncFolder(const std::filesystem::path& folder);

}  // namespace platform_posix
