// History failures on Linux: history names that are a named pipe or a
// dangling link, and a folder that refuses to take the file set aside.

#include "history_failure_support.h"
#include "platform/error_reason.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using namespace history_test;

std::vector<UnloadableCase> PosixUnloadableCases() {
  return {
      {"NamedPipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
      {"DanglingLink", [](const fs::path& p) { fs::create_symlink("nowhere.txt", p); },
       [](const fs::path& p) {
         ASSERT_TRUE(fs::is_symlink(p));
         EXPECT_EQ(fs::read_symlink(p), "nowhere.txt");
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(PosixKinds, UnloadableHistory, ::testing::ValuesIn(PosixUnloadableCases()),
                         [](const auto& info) { return info.param.name; });

TEST(HistorySetAside, RefusedByTheFolderFailsTheSaveAndKeepsTheFileForTheNextAttempt) {
  testing_support::TempDir dir;
  const fs::path path = dir / "history.txt";
  fs::create_directory(path);
  WriteBytes(path / "inside.txt", "inside");
  calllog::HistoryFile history(path);
  LineList lines;
  history.Load(lines);
  lines.Insert(0, "call");

  testing_support::MakeFolderReadOnly(dir.path());
  EXPECT_EQ(SaveError([&] { history.Save(lines); }), ExpectedError());
  // Refused by the mode for a user, by the immutable flag for root.
  EXPECT_EQ(error_reason::KindOf(SaveReason([&] { history.Save(lines); })), error_reason::Kind::kAccessDenied);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(path / "inside.txt"), "inside");

  testing_support::MakeFolderWritable(dir.path());
  history.Save(lines);
  const std::vector<std::string> entries = FolderEntries(dir.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(ReadBytes(dir / entries[1] / "inside.txt"), "inside");
  EXPECT_EQ(ReadBytes(path), "call\r\n");
}

}  // namespace
