// A replace begun before its bytes on Windows: its temporary file, which may
// wait in the folder for long, is hidden; the finished file shows as the
// file it replaced did, or as any new file where there was none.

#include "platform/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool IsHidden(const fs::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << file;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

struct Target {
  const char* name;
  std::optional<bool> hidden_before;  // none: no file yet
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class BegunReplaceAttributes : public ::testing::TestWithParam<Target> {};

TEST_P(BegunReplaceAttributes, HideTheTemporaryFileAndGiveTheFinishedOneTheTargetsOwn) {
  const Target& t = GetParam();
  const testing_support::TempDir dir;
  const fs::path target = dir / "history.txt";
  if (t.hidden_before) {
    testing_support::WriteBytes(target, "old\r\n");
    if (*t.hidden_before) {
      ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
    }
  }
  atomic_file::BegunReplace begun(target);
  std::vector<std::string> entries = testing_support::FolderEntries(dir.path());
  ASSERT_EQ(entries.size(), t.hidden_before ? 2u : 1u);
  EXPECT_TRUE(IsHidden(dir / entries[0])) << entries[0];

  ASSERT_EQ(begun.Finish("new line\r\n"), std::error_code());
  EXPECT_EQ(testing_support::ReadBytes(target), "new line\r\n");
  EXPECT_EQ(IsHidden(target), t.hidden_before.value_or(false));
  EXPECT_EQ(testing_support::FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
}

INSTANTIATE_TEST_SUITE_P(Targets, BegunReplaceAttributes,
                         ::testing::Values(Target{"NoFileYet", std::nullopt}, Target{"AShownFile", false},
                                           Target{"AHiddenFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
