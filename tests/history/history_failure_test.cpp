// Writes that fail, and history files that exist but cannot be loaded.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "history_test_support.h"
#include "ringdex/history.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using history_test::FolderEntries;
using history_test::LocalTime;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;

// Compared byte for byte with what(), in Shift_JIS. The text holds the bare file name even in
// tests that open the history by a full path.
std::string ExpectedError() { return Sjis("ファイル history.txt を作成できません"); }

// The error text a save ends with, or "no error".
std::string SaveError(const std::function<void()>& save) {
  // Only HistoryWriteError is turned into text; another exception type passes through and fails
  // the test in GoogleTest. A save that succeeds gives "no error", which cannot match
  // ExpectedError().
  try {
    save();
  } catch (const calllog::HistoryWriteError& e) {
    return e.what();
  }
  return "no error";
}

// Swaps the buffer of std::cerr for its own while it lives, so it sees text sent through that
// stream but not bytes written straight to file descriptor 2. Captures that overlap must end in
// reverse order, as each one puts back the buffer it found.
class CerrCapture {
 public:
  CerrCapture() : previous_(std::cerr.rdbuf(captured_.rdbuf())) {}
  ~CerrCapture() { std::cerr.rdbuf(previous_); }
  std::string Text() const { return captured_.str(); }

 private:
  // Must stay declared before previous_, whose initializer already uses this stream's buffer. The
  // destructor body runs before members are destroyed, so std::cerr is never left pointing at a
  // dead buffer.
  std::ostringstream captured_;
  std::streambuf* previous_;
};

// Both marker helpers go through the library's own StampedLine, so the tests below check which
// markers appear and in what order, not how a time stamp is formatted.
std::string StopLine(const std::tm& t) { return calllog::StampedLine(t, Sjis("----終了----")); }
std::string StartLine(const std::tm& t) { return calllog::StampedLine(t, Sjis("----起動----")); }

// A working folder that refuses changes, with the history opened by bare name.
class ReadOnlyWorkingFolder : public ::testing::Test {
 protected:
  // The temporary folder must exist before in_dir_ takes its path, and must outlive it; the
  // declaration order gives both.
  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard in_dir_{dir_.path()};
};

TEST_F(ReadOnlyWorkingFolder, EndingFailsWithTheErrorTextAndEachAttemptAddsAStopMarker) {
  WriteBytes(dir_ / "history.txt", "older\r\n");
  // Making the folder alone read-only would not do, because a history.txt that is itself writable
  // can still be rewritten in place.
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
  // The second attempt starts from the list the first one left, so stop1 stays and stop2 lands
  // above it. The stop times differ by a second to keep the lines distinguishable.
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
    // For an empty report both sides would be npos and this would hold too; the prefix check above
    // rules that case out.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{});

  testing_support::MakeFolderWritable(dir_.path());
  CerrCapture cerr;
  EXPECT_TRUE(history.SaveQuietly(lines));
  EXPECT_EQ(cerr.Text(), "");
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "call\r\n");
}

// The current local time in the form the set-aside name carries.
std::string NowStamp() {
  // Each field is zero-padded and runs from year to second, as in 20050610-180001, so comparing
  // two stamps as strings compares them in time.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// make puts the obstacle at the history path before the load; expect_kept gets the dated path
// after the save and checks that the same thing was moved there intact.
struct UnloadableCase {
  std::string name;
  std::function<void(const fs::path&)> make;
  std::function<void(const fs::path&)> expect_kept;  // checks the entry set aside
};

std::vector<UnloadableCase> UnloadableCases() {
  // One byte over the cap is the smallest size that must be refused. The lambdas capture it by
  // value because they run after this function has returned.
  const std::uintmax_t too_large = calllog::kMaxHistoryBytes + 1;
  return {
      {"Folder",
       [](const fs::path& p) {
         fs::create_directory(p);
         WriteBytes(p / "inside.txt", "inside");
       },
       [](const fs::path& p) {
         EXPECT_TRUE(fs::is_directory(p));
         EXPECT_EQ(ReadBytes(p / "inside.txt"), "inside");
       }},
      {"FileLargerThanTheCap",
       [too_large](const fs::path& p) {
         // Sparse: the size is there without the disk space.
         int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(too_large)), 0);
         ::close(fd);
       },
       [too_large](const fs::path& p) {
         EXPECT_TRUE(fs::is_regular_file(p));
         EXPECT_EQ(fs::file_size(p), too_large);
       }},
      {"NamedPipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { EXPECT_TRUE(fs::is_fifo(p)); }},
      {"DanglingLink", [](const fs::path& p) { fs::create_symlink("nowhere.txt", p); },
       [](const fs::path& p) {
         // Checks the link itself, as its target does not exist, and stops before read_symlink
         // would throw on something else.
         ASSERT_TRUE(fs::is_symlink(p));
         EXPECT_EQ(fs::read_symlink(p), "nowhere.txt");
       }},
  };
}

// GoogleTest finds this by argument-dependent lookup and shows the case name in place of a dump of
// the struct's bytes.
void PrintTo(const UnloadableCase& c, std::ostream* os) { *os << c.name; }

class UnloadableHistory : public ::testing::TestWithParam<UnloadableCase> {
 protected:
  testing_support::TempDir dir_;
  fs::path path_ = dir_ / "history.txt";
};

// Load fails without an error and leaves the list as it was; the first Save then renames the
// obstacle and writes the list to the freed name. The times taken before and after bracket the
// stamp in the new name.
TEST_P(UnloadableHistory, IsSetAsideUnderADatedNameBeforeTheFirstWrite) {
  const std::string before = NowStamp();
  GetParam().make(path_);
  calllog::HistoryFile history(path_);
  LineList lines;
  lines.Insert(0, "in the list");

  history.Load(lines);
  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"in the list"});
  history.Save(lines);
  const std::string after = NowStamp();

  const std::vector<std::string> entries = FolderEntries(dir_.path());
  // Exactly two entries also means that no temporary file is left. The longer, dated name sorts
  // second.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "history.txt");
  std::smatch stamp;
  ASSERT_TRUE(
      std::regex_match(entries[1], stamp, std::regex(R"(history\.txt\.unreadable-(\d{8}-\d{6}))")))
      << entries[1];
  // Both bounds are inclusive, since the whole test can run within one second.
  EXPECT_LE(before, stamp[1].str());
  EXPECT_LE(stamp[1].str(), after);
  GetParam().expect_kept(dir_ / entries[1]);
  EXPECT_EQ(ReadBytes(path_), "in the list\r\n");

  // Only the first write sets aside; later ones replace the new file.
  lines.Insert(0, "next");
  history.Save(lines);
  EXPECT_EQ(FolderEntries(dir_.path()).size(), 2u);
  EXPECT_EQ(ReadBytes(path_), "next\r\nin the list\r\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnloadableHistory, ::testing::ValuesIn(UnloadableCases()),
                         [](const auto& info) { return info.param.name; });

// Setting aside is a rename, which needs write access to the parent folder. When that is refused,
// Save must throw with nothing moved, and the object must still remember the unloadable entry so
// that the next Save tries again.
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
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(path / "inside.txt"), "inside");

  testing_support::MakeFolderWritable(dir.path());
  history.Save(lines);
  const std::vector<std::string> entries = FolderEntries(dir.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(ReadBytes(dir / entries[1] / "inside.txt"), "inside");
  EXPECT_EQ(ReadBytes(path), "call\r\n");
}

// Two quick rounds usually get the same stamp, so the second must find another name instead of
// replacing the first. If the clock ticks between them, the expected result is the same.
TEST(HistorySetAside, TwoFilesSetAsideInTheSameSecondBothSurvive) {
  testing_support::TempDir dir;
  const fs::path path = dir / "history.txt";
  for (const char* content : {"first", "second"}) {
    fs::create_directory(path);
    WriteBytes(path / "inside.txt", content);
    calllog::HistoryFile history(path);
    LineList lines;
    history.Load(lines);
    history.Save(lines);
    // Removes the file Save has just written, so that the next round can create its folder under
    // that name and only set-aside entries remain at the end.
    fs::remove(path);
  }
  std::vector<std::string> kept;
  for (const std::string& name : FolderEntries(dir.path())) {
    kept.push_back(ReadBytes(dir / name / "inside.txt"));
  }
  // Sorted by content, so the check does not depend on how a name clash is resolved.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

// Load has marked the entry for setting aside, but it is gone by the time of the save. Having
// nothing to rename must count as success and leave no dated entry.
TEST(HistorySetAside, AnUnloadableFileRemovedBeforeTheSaveIsNoObstacle) {
  testing_support::TempDir dir;
  const fs::path path = dir / "history.txt";
  fs::create_directory(path);
  calllog::HistoryFile history(path);
  LineList lines;
  history.Load(lines);
  fs::remove(path);
  lines.Insert(0, "call");

  history.Save(lines);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(path), "call\r\n");
}

TEST(HistoryWrite, ThatCannotReplaceTheFileLeavesNoTemporaryFileBehind) {
  testing_support::TempDir dir;
  const fs::path path = dir / "history.txt";
  calllog::HistoryFile history(path);
  LineList lines;
  history.Load(lines);  // nothing there: nothing to set aside
  lines.Insert(0, "call");
  // Something that a file cannot replace appears under the name meanwhile.
  fs::create_directory(path);
  WriteBytes(path / "inside.txt", "inside");

  // Load found nothing, so this folder is not set aside, and a file cannot be renamed over it. The
  // write gets as far as its temporary file, which both the throwing and the quiet save must
  // remove.
  EXPECT_EQ(SaveError([&] { history.Save(lines); }), ExpectedError());
  {
    CerrCapture cerr;
    EXPECT_FALSE(history.SaveQuietly(lines));
  }
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(path / "inside.txt"), "inside");
}

}  // namespace
