/*
 * Makes one scratch folder at the first ScratchFolder call and keeps it until normal exit; a
 * failed write ends the run through Differs.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

namespace fuzz {
namespace {

struct Scratch {
  std::filesystem::path path;
  Scratch() {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                      : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's files.
    path = base / ("ringdex-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk shows in the check below.
  out.close();
  if (!out) Differs("cannot write the scratch file " + file.string());
}

void Differs(std::string_view what) {
  std::fprintf(stderr, "DIFFERS: %.*s\n", static_cast<int>(what.size()), what.data());
  // abort runs no static destructors, so a finding leaves the scratch folder in place.
  std::abort();
}

}  // namespace fuzz
