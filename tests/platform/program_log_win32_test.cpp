// The log on Windows: a log file with the read-only attribute, and one that
// another program holds without letting others write.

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
        UnwritableCase{"ReadOnlyFile",
                       [](const fs::path& dir) {
                         testing_support::WriteBytes(dir / "ringdex.log", "");
                         fs::permissions(dir / "ringdex.log", fs::perms::owner_write, fs::perm_options::remove);
                         return dir / "ringdex.log";
                       },
                       [](const fs::path& dir) {
                         fs::permissions(dir / "ringdex.log", fs::perms::owner_write, fs::perm_options::add);
                       }},
        UnwritableCase{"HeldByAnotherProgram",
                       [](const fs::path& dir) {
                         testing_support::WriteBytes(dir / "ringdex.log", "");
                         Held() = std::make_unique<testing_support::HeldFile>(dir / "ringdex.log");
                         return dir / "ringdex.log";
                       },
                       [](const fs::path&) { Held().reset(); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
