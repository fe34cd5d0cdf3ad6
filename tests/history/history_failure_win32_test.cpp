// History failures on Windows: a history file that another program holds
// (an editor, a virus scanner, a backup tool), which is how a write fails on
// Windows for every user; and a file held so that it cannot even be read.
//
// No Windows form of the named pipe or the symbolic link: a pipe has no name
// in a folder, and a symbolic link needs a privilege that office users lack;
// the folder in the file's place (shared test) covers "not a file" here.
// No Windows form of the in-place rewrite in a folder that takes no new file:
// such a folder needs a permission that Wine, run as root in CI, does not
// enforce; the rewrite's code is the Linux one's, step for step.

#include "history_failure_support.h"
#include "history_test_support.h"
#include "support/held_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using history_test::FolderEntries;
using history_test::LocalTime;
using testing_support::HeldFile;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using namespace history_test;

// The history opened by bare name in a working folder of its own.
class HistoryHeldByAnotherProgram : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard in_dir_{dir_.path()};
};

TEST_F(HistoryHeldByAnotherProgram, EndingFailsWithTheErrorTextAndEachAttemptAddsAStopMarker) {
  WriteBytes(dir_ / "history.txt", "older\r\n");
  const std::tm start = LocalTime(2005, 6, 10, 9, 0, 0);
  const std::tm stop1 = LocalTime(2005, 6, 10, 18, 0, 1);
  const std::tm stop2 = LocalTime(2005, 6, 10, 18, 0, 2);
  const std::tm stop3 = LocalTime(2005, 6, 10, 18, 0, 3);

  calllog::HistoryFile history;
  LineList lines;
  calllog::LoadHistory(history, lines, 0, start);
  ASSERT_EQ(lines.Lines(), (std::vector<std::string>{StartLine(start), "older"}));

  {
    HeldFile held(dir_ / "history.txt");
    EXPECT_EQ(SaveError([&] { calllog::SaveHistory(history, lines, 0, stop1); }), ExpectedError());
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{StopLine(stop1), StartLine(start), "older"}));
    EXPECT_EQ(SaveError([&] { calllog::SaveHistory(history, lines, 0, stop2); }), ExpectedError());
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{StopLine(stop2), StopLine(stop1),
                                                       StartLine(start), "older"}));
  }
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "older\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});

  calllog::SaveHistory(history, lines, 0, stop3);
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), StopLine(stop3) + "\r\n" + StopLine(stop2) + "\r\n" +
                                                 StopLine(stop1) + "\r\n" + StartLine(start) +
                                                 "\r\nolder\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

TEST_F(HistoryHeldByAnotherProgram, QuietSaveReportsOneLineOnStandardErrorAndDoesNotThrow) {
  WriteBytes(dir_ / "history.txt", "older\r\n");
  calllog::HistoryFile history;
  LineList lines;
  lines.Insert(0, "call");
  {
    HeldFile held(dir_ / "history.txt");
    CerrCapture cerr;
    EXPECT_FALSE(history.SaveQuietly(lines));
    const std::string report = cerr.Text();
    EXPECT_EQ(report.rfind("History file not written: cannot write history.txt: ", 0), 0u) << report;
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "older\r\n");

  CerrCapture cerr;
  EXPECT_TRUE(history.SaveQuietly(lines));
  EXPECT_EQ(cerr.Text(), "");
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "call\r\n");
}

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

// What a write killed between its temporary file and the move leaves behind
// is removed at the next start; nothing else is touched.
TEST(HistoryLeftovers, AreRemovedWhenTheHistoryIsLoadedAndOnlyThey) {
  testing_support::TempDir dir;
  const std::vector<std::string> kept = {
      "history.txt",          ".history.txt.12345",    ".history.txt.1234567",
      ".history.txt.ab-def",  ".teldic.txt.Ab12Cd",    "history.txt.Ab12Cd",
      ".history.txt.Folder",
  };
  for (const std::string& name : kept) {
    if (name == ".history.txt.Folder") {
      fs::create_directory(dir / name);
    } else {
      WriteBytes(dir / name, "line\r\n");
    }
  }
  WriteBytes(dir / ".history.txt.Ab12Cd", std::string(100000, 'x'));
  WriteBytes(dir / ".history.txt.zzzzzz", "");

  calllog::HistoryFile history(dir / "history.txt");
  LineList lines;
  history.Load(lines);

  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(dir.path()), expected);
  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"line"});
}

}  // namespace
