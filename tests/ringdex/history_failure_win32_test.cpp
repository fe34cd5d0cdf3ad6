// History failures on Windows: a file held so that it cannot even be read,
// and a working folder with a Japanese name. (A file that another program
// holds for reading, which is how a write fails on Windows for every user,
// is the shared tests' refused write.)
//
// No Windows form of the named pipe or the symbolic link: a pipe has no name
// in a folder, and a symbolic link needs a privilege that office users lack;
// the folder in the file's place (shared test) covers "not a file" here.
// No Windows form of the in-place rewrite in a folder that takes no new file:
// such a folder needs a permission that Wine, run as root in CI, does not
// enforce; the rewrite's code is the Linux one's, step for step.

#include "history_failure_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using namespace history_test;

// A program that holds the file without sharing even reads: the load fails,
// and the file cannot be set aside while it is held, so the save fails with
// the error text; once let go, the file is set aside and the list written.
TEST(HistoryHeldExclusively, IsNotLoadedAndIsSetAsideOnceLetGo) {
  testing_support::TempDir dir;
  const fs::path path = dir / "history.txt";
  WriteBytes(path, "kept\r\n");
  HANDLE exclusive = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);

  calllog::HistoryFile history(path);
  LineList lines;
  lines.Insert(0, "in the list");
  history.Load(lines);
  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"in the list"});
  EXPECT_EQ(SaveError([&] { history.Save(lines); }), ExpectedError());
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});

  ::CloseHandle(exclusive);
  history.Save(lines);
  const std::vector<std::string> entries = FolderEntries(dir.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(ReadBytes(path), "in the list\r\n");
  EXPECT_EQ(ReadBytes(dir / entries[1]), "kept\r\n");
}

TEST(HistoryFile, InAWorkingFolderWithAJapaneseName) {
  testing_support::TempDir dir;
  // ソ ends in the byte of '\'.
  const fs::path folder = dir.path() / fs::path(L"\u30BD\u30D5\u30C8\u4E8B\u52D9\u6240");
  fs::create_directory(folder);
  WriteBytes(folder / "history.txt", "older\r\n");
  testing_support::CurrentDirGuard here(folder);
  calllog::HistoryFile history;
  LineList lines;
  history.Load(lines);
  ASSERT_EQ(lines.Lines(), std::vector<std::string>{"older"});
  lines.Insert(0, "new");
  history.Save(lines);
  EXPECT_EQ(ReadBytes(folder / "history.txt"), "new\r\nolder\r\n");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"history.txt"});
}

}  // namespace
