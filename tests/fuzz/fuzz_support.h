#pragma once

// What the fuzz targets share: a scratch folder for the readers of files,
// and the reading of a fuzzer's input as a few fields.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process's own, on a memory file system where there is
// one (the writers flush to disk at every replace), removed at exit.
const std::filesystem::path& ScratchFolder();

// Writes `bytes` as the whole file; aborts when it cannot, as a finding
// would be worthless then.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// Stops the run with `what` on standard error: a difference from the plain
// rules is a finding like a crash.
[[noreturn]] void Differs(std::string_view what);

// The fuzzer's bytes taken from the front, field by field.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  // The bytes up to the next `separator` (dropped), or all that is left.
  std::string_view Field(char separator) {
    const std::size_t at = rest_.find(separator);
    const std::string_view field = rest_.substr(0, at);
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return field;
  }
  std::string_view Rest() {
    const std::string_view rest = rest_;
    rest_ = {};
    return rest;
  }
  bool Empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace fuzz
