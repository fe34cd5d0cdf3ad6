// The log on Windows: a log file that another program holds without letting
// others write. (No read-only file: Wine, run as root in CI, writes it all
// the same.)

#include "program_log_support.h"
#include "support/held_file.h"

#include <memory>

namespace {

using namespace program_log_test;

std::unique_ptr<testing_support::HeldFile>& Held() {
  static std::unique_ptr<testing_support::HeldFile> held;
  return held;
}

INSTANTIATE_TEST_SUITE_P(
    Win32Places, UnwritableLog,
    ::testing::Values(
        UnwritableCase{"HeldByAnotherProgram",
                       [](const fs::path& dir) {
                         testing_support::WriteBytes(dir / "ringdex.log", "");
                         Held() = std::make_unique<testing_support::HeldFile>(dir / "ringdex.log");
                         return dir / "ringdex.log";
                       },
                       [](const fs::path&) { Held().reset(); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
