#pragma once

// Replacing a file whole: the bytes go to a temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over the target. A
// failure at any point leaves the target as it was.
//
// Where the folder takes no new file (an administrator made it read-only) but
// the file itself may be written, the file is rewritten in place instead:
// written from its start, cut to the new length, flushed. Atomic where the
// folder allows, working where it does not. The in-place rewrite takes the
// disk space for a longer text before it writes, so a full disk or a quota
// leaves the file as it was; a write error after that (an I/O error) can
// leave a mix of old and new bytes.
//
// A name that is a symbolic link is written through: the file it names is
// replaced and the link stays. A dangling link is replaced itself.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace atomic_file {

// Returns an error code on failure; the target is then unchanged (but see the
// in-place rewrite above).
std::error_code Replace(const std::filesystem::path& target, std::string_view bytes);

// The size a piece of a chunked replace should reach before it is written.
inline constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

// Fills `chunk` (empty on each call, with room for kChunkBytes) with the next
// piece of the file's bytes; leaving it empty ends the file.
using ChunkSource = std::function<void(std::string& chunk)>;

// The same replace for bytes given piece by piece, so that a large file is
// never held whole in memory. Returns an error code on failure; an exception
// from `next_chunk` passes through. Either way no temporary file is left and
// the target is unchanged (but see the in-place rewrite above).
std::error_code Replace(const std::filesystem::path& target, const ChunkSource& next_chunk);

// The file a replace of `path` writes: the file a symbolic link names, or
// `path` itself.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// Removes the temporary files that a replace of `target` left behind when the
// process was killed before its rename (".<name>.XXXXXX" beside the file it
// was to replace). Only for a file that no other process replaces: call it
// before the first write of the run. Returns how many were removed.
int RemoveLeftovers(const std::filesystem::path& target);

}  // namespace atomic_file
