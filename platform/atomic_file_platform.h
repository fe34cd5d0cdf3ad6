#pragma once

// Between the part of the replace both platforms share (atomic_file.cpp:
// what the content is) and each platform's own (atomic_file_posix.cpp,
// atomic_file_win32.cpp: where it goes). Not for callers.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace atomic_file::platform {

// Writes the next bytes to the file being made.
using Write = std::function<std::error_code(std::string_view bytes)>;
// Writes the whole content through `write`; the first error code ends it.
using Fill = std::function<std::error_code(const Write& write)>;

// A replace of one file from its beginning (the temporary file made) to its
// end; each platform has its own.
class Begun {
 public:
  virtual ~Begun() = default;
  // The rest of the replace, with the content that `fill` writes.
  virtual std::error_code Finish(const Fill& fill) = 0;
};

// Begins the replace of `requested`. Never fails: what could not be done
// now is told by Finish.
std::unique_ptr<Begun> Begin(const std::filesystem::path& requested);

// The whole content that `fill` writes, in memory: the in-place rewrite
// takes the room for every new byte before it overwrites the first, and
// must know how many there are.
std::error_code Gather(const Fill& fill, std::string& bytes);

}  // namespace atomic_file::platform
