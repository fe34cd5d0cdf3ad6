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
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace atomic_file {

namespace platform {
class Begun;
}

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

// A replace begun before its bytes are known: what does not depend on them
// (the name's status read, the temporary file made with the replaced file's
// mode, on Linux the folder opened for its flush) is done at once, so that
// once the bytes come only their write, the flush and the rename are left.
// It may be begun on one thread and finished on another, but by one at a
// time. One that is dropped unfinished removes its temporary file.
//
// Finish is the replace, with the same rules and outcomes as Replace(target,
// bytes), the in-place rewrite of a folder that takes no new file included:
// what changed since the beginning counts (the name's link and mode, a file
// made or removed, on Linux a folder that refuses the rename by now, where
// the replace is done afresh). A temporary file made before its folder was
// closed to changes cannot be removed until the folder is open again; the
// next start's RemoveLeftovers does it. A replace is finished once; a
// second Finish gives an invalid-argument error.
class BegunReplace {
 public:
  explicit BegunReplace(const std::filesystem::path& target);
  ~BegunReplace();
  BegunReplace(BegunReplace&&) noexcept;
  BegunReplace& operator=(BegunReplace&&) noexcept;

  std::error_code Finish(std::string_view bytes);

 private:
  std::unique_ptr<platform::Begun> begun_;
};

// The file a replace of `path` writes: the file a symbolic link names, or
// `path` itself.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// Removes the temporary files that a replace of `target` left behind when the
// process was killed before its rename (".<name>.XXXXXX" beside the file it
// was to replace). Only for a file that no other process replaces: call it
// before the first write of the run. Returns how many were removed.
int RemoveLeftovers(const std::filesystem::path& target);

}  // namespace atomic_file
