#pragma once

// Replacing a file whole: the bytes go to a temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over the target. A
// failure at any point leaves the target as it was.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace atomic_file {

// Returns an error code on failure; the target is then unchanged.
std::error_code Replace(const std::filesystem::path& target, std::string_view bytes);

// The size a piece of a chunked replace should reach before it is written.
inline constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

// Fills `chunk` (empty on each call, with room for kChunkBytes) with the next
// piece of the file's bytes; leaving it empty ends the file.
using ChunkSource = std::function<void(std::string& chunk)>;

// The same replace for bytes given piece by piece, so that a large file is
// never held whole in memory. Returns an error code on failure; an exception
// from `next_chunk` passes through. Either way the target is unchanged and no
// temporary file is left.
std::error_code Replace(const std::filesystem::path& target, const ChunkSource& next_chunk);

}  // namespace atomic_file
