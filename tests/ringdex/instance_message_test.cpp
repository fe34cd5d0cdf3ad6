// What the logger reports when its one-instance guard cannot be taken: the
// reason it does not start, the lock file by its path, and the system's
// words for what went wrong.

#include "ringdex/instance_message.h"

#include "platform/cp932.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Sjis;

struct MessageCase {
  const char* name;
  const char* lock_file;  // UTF-8
  const char* problem;    // UTF-8, as the system words it
  const char* message;    // UTF-8
  friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class InstanceLockMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(InstanceLockMessageTest, NamesTheLockFileAndTheReason) {
  const MessageCase& c = GetParam();
  EXPECT_EQ(InstanceLockMessage(cp932::ToPath(Sjis(c.lock_file)), c.problem), Sjis(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Files, InstanceLockMessageTest,
    ::testing::Values(
        MessageCase{"ReadOnlyFolder", "/home/user/.local/share/yobelo/.yobelo_mivorak.lock",
                    "cannot create it: Read-only file system",
                    "二重起動を防ぐためのファイルを使えないため、起動できません: "
                    "/home/user/.local/share/yobelo/.yobelo_mivorak.lock (cannot create it: Read-only file system)"},
        MessageCase{"JapaneseFolder", "/srv/電話/.yobelo_mivorak.lock",
                    "cannot open its folder: No such file or directory",
                    "二重起動を防ぐためのファイルを使えないため、起動できません: "
                    "/srv/電話/.yobelo_mivorak.lock (cannot open its folder: No such file or directory)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
