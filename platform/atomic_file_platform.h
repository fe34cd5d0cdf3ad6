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

// The replace of `requested` with the content that `fill` writes, at once.
std::error_code ReplaceWith(const std::filesystem::path& requested, const Fill& fill);

// A replace begun a while before its finish (the temporary file made);
// each platform has its own.
class Begun {
 public:
  virtual ~Begun() = default;
  // The rest of the replace, with the content that `fill` writes, for the
  // name as it is by now. `fill` may be run twice: where what was begun no
  // longer fits, the replace is done afresh.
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
