#pragma once

// Replacing a file whole: the bytes go to a temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over the target. A
// failure at any point leaves the target as it was.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace atomic_file {

// Returns an error code on failure; the target is then unchanged.
std::error_code Replace(const std::filesystem::path& target, std::string_view bytes);

}  // namespace atomic_file
