#pragma once

// Between the part of the replace both platforms share (atomic_file.cpp:
// what the content is) and each platform's own (atomic_file_posix.cpp,
// atomic_file_win32.cpp: where it goes). Not for callers.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace atomic_file::platform {

// Writes the next bytes to the file being made.
using Write = std::function<std::error_code(std::string_view bytes)>;
// Writes the whole content through `write`; the first error code ends it.
using Fill = std::function<std::error_code(const Write& write)>;

// The replace of `requested` with the content that `fill` writes.
std::error_code ReplaceWith(const std::filesystem::path& requested, const Fill& fill);

// The whole content that `fill` writes, in memory: the in-place rewrite
// takes the room for every new byte before it overwrites the first, and
// must know how many there are.
std::error_code Gather(const Fill& fill, std::string& bytes);

}  // namespace atomic_file::platform
