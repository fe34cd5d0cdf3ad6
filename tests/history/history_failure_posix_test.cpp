// History failures on Linux: a working folder that refuses writes, and
// history names that are a named pipe or a dangling link.

#include "history_failure_support.h"
#include "history_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using history_test::FolderEntries;
using history_test::LocalTime;
using testing_support::ReadBytes;
using testing_support::WriteBytes;
using namespace history_test;

// A working folder that refuses changes, with the history opened by bare name.
class ReadOnlyWorkingFolder : public ::testing::Test {
 protected:
  // Declared before in_dir_, which is built from its path. Members are destroyed in reverse order,
  // so the guard goes while dir_ still exists.
  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard in_dir_{dir_.path()};
};

// SaveHistory puts its stop marker on top of the list before it writes, and a refused write does
// not take it back. Two failures and one success therefore end in three markers, newest first.
TEST_F(ReadOnlyWorkingFolder, EndingFailsWithTheErrorTextAndEachAttemptAddsAStopMarker) {
  WriteBytes(dir_ / "history.txt", "older\r\n");
  // The file must refuse writes as well: with only the folder read-only, a writable history.txt is
  // rewritten in place and the save succeeds.
  testing_support::MakeFolderAndItsFilesReadOnly(dir_.path());
  const std::tm start = LocalTime(2005, 6, 10, 9, 0, 0);
  const std::tm stop1 = LocalTime(2005, 6, 10, 18, 0, 1);
  const std::tm stop2 = LocalTime(2005, 6, 10, 18, 0, 2);
  const std::tm stop3 = LocalTime(2005, 6, 10, 18, 0, 3);

  calllog::HistoryFile history;
  LineList lines;
  calllog::LoadHistory(history, lines, 0, start);
  ASSERT_EQ(lines.Lines(), (std::vector<std::string>{StartLine(start), "older"}));

  EXPECT_EQ(SaveError([&] { calllog::SaveHistory(history, lines, 0, stop1); }), ExpectedError());
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{StopLine(stop1), StartLine(start), "older"}));
  EXPECT_EQ(SaveError([&] { calllog::SaveHistory(history, lines, 0, stop2); }), ExpectedError());
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{StopLine(stop2), StopLine(stop1),
                                                     StartLine(start), "older"}));
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "older\r\n");

  testing_support::MakeFolderAndItsFilesWritable(dir_.path());
  calllog::SaveHistory(history, lines, 0, stop3);
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), StopLine(stop3) + "\r\n" + StopLine(stop2) + "\r\n" +
                                                 StopLine(stop1) + "\r\n" + StartLine(start) +
                                                 "\r\nolder\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

TEST_F(ReadOnlyWorkingFolder, QuietSaveReportsOneLineOnStandardErrorAndDoesNotThrow) {
  // There is no history.txt yet, so a folder that takes no new entry is enough to make the write
  // fail.
  testing_support::MakeFolderReadOnly(dir_.path());
  calllog::HistoryFile history;
  LineList lines;
  lines.Insert(0, "call");
  {
    CerrCapture cerr;
    EXPECT_FALSE(history.SaveQuietly(lines));
    const std::string report = cerr.Text();
    EXPECT_EQ(report.rfind("History file not written: cannot write history.txt: ", 0), 0u)
        << report;
    // The first line break is also the last character, so the report is one finished line.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{});

  testing_support::MakeFolderWritable(dir_.path());
  CerrCapture cerr;
  EXPECT_TRUE(history.SaveQuietly(lines));
  EXPECT_EQ(cerr.Text(), "");
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "call\r\n");
}

// A blocking open of a pipe for reading waits until someone opens it for writing, so the pipe case
// also shows that Load comes back without a writer.
std::vector<UnloadableCase> PosixUnloadableCases() {
  return {
      {"NamedPipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
      {"DanglingLink", [](const fs::path& p) { fs::create_symlink("nowhere.txt", p); },
       [](const fs::path& p) {
         // is_symlink looks at the link itself, where exists would follow it to the absent target
         // and answer false. The ASSERT comes first because read_symlink throws on anything but a
         // link.
         ASSERT_TRUE(fs::is_symlink(p));
         EXPECT_EQ(fs::read_symlink(p), "nowhere.txt");
       }},
  };
}

// The prefix has to differ from that of other instantiations of UnloadableHistory in the same
// program, and the case names must be unique within this one.
INSTANTIATE_TEST_SUITE_P(PosixKinds, UnloadableHistory, ::testing::ValuesIn(PosixUnloadableCases()),
                         [](const auto& info) { return info.param.name; });

TEST(HistorySetAside, RefusedByTheFolderFailsTheSaveAndKeepsTheFileForTheNextAttempt) {
  testing_support::TempDir dir;
  const fs::path path = dir / "history.txt";
  fs::create_directory(path);
  WriteBytes(path / "inside.txt", "inside");
  calllog::HistoryFile history(path);
  LineList lines;
  // Load has to meet the folder here, since a later Save sets aside only what a load could not
  // read.
  history.Load(lines);
  lines.Insert(0, "call");

  testing_support::MakeFolderReadOnly(dir.path());
  EXPECT_EQ(SaveError([&] { history.Save(lines); }), ExpectedError());
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(path / "inside.txt"), "inside");

  testing_support::MakeFolderWritable(dir.path());
  history.Save(lines);
  const std::vector<std::string> entries = FolderEntries(dir.path());
  ASSERT_EQ(entries.size(), 2u);
  // The set-aside name is history.txt plus a suffix, so it sorts after history.txt and is
  // entries[1].
  EXPECT_EQ(ReadBytes(dir / entries[1] / "inside.txt"), "inside");
  EXPECT_EQ(ReadBytes(path), "call\r\n");
}

}  // namespace
