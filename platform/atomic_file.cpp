#include "platform/atomic_file.h"

// What both platforms share: the link rule and the content of a replace; the
// replace itself is in atomic_file_posix.cpp and atomic_file_win32.cpp.

#include "platform/atomic_file_platform.h"

#include <new>
#include <string>

namespace atomic_file {

std::filesystem::path WriteTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  return ec ? path : resolved;
}

std::error_code platform::Gather(const Fill& fill, std::string& bytes) {
  try {
    return fill([&bytes](std::string_view piece) {
      bytes.append(piece);
      return std::error_code();
    });
  } catch (const std::bad_alloc&) {
    return std::make_error_code(std::errc::not_enough_memory);
  }
}

std::error_code Replace(const std::filesystem::path& target, std::string_view bytes) {
  return platform::ReplaceWith(target, [bytes](const platform::Write& write) { return write(bytes); });
}

std::error_code Replace(const std::filesystem::path& target, const ChunkSource& next_chunk) {
  return platform::ReplaceWith(target, [&next_chunk](const platform::Write& write) -> std::error_code {
    // One buffer for all pieces: its room is taken once.
    std::string chunk;
    chunk.reserve(kChunkBytes);
    for (;;) {
      chunk.clear();
      next_chunk(chunk);
      if (chunk.empty()) return {};
      if (std::error_code ec = write(chunk)) return ec;
    }
  });
}

}  // namespace atomic_file
