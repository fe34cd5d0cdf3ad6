// Writes that fail, whatever the system refuses them with, what they leave
// behind, and history files that exist but cannot be loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "history_failure_support.h"
#include "history_test_support.h"
#include "platform/error_reason.h"
#include "ringdex/history.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
using history_test::LocalTime;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;
using namespace history_test;

// The tests put a real obstacle into a temporary folder, run Load and Save of a HistoryFile
// against it, and compare the folder's entry names and bytes with what should remain. What a
// failed Load finds out stays in the HistoryFile object until the next Save acts on it, so those
// tests use one object for both calls. Saves that should throw go through SaveError or SaveReason,
// which turn the exception into a value to compare. The cases built here feed the fixture from the
// support header, each pairing a function that places the obstacle with one that checks it
// survived.
std::vector<UnloadableCase> UnloadableCases() {
  // One byte over the cap is the smallest size that exceeds it. The lambdas capture the value by
  // copy because they run after this function has returned.
  const std::uintmax_t too_large = calllog::kMaxHistoryBytes + 1;
  return {
      {"Folder",
       [](const fs::path& p) {
         // The file inside lets the later check tell that this very folder was moved, not that an
         // empty one was made in its place.
         fs::create_directory(p);
         WriteBytes(p / "inside.txt", "inside");
       },
       [](const fs::path& p) {
         EXPECT_TRUE(fs::is_directory(p));
         EXPECT_EQ(ReadBytes(p / "inside.txt"), "inside");
       }},
      {"FileLargerThanTheCap",
       [too_large](const fs::path& p) {
         // Sparse where the file system allows: the size without the disk space.
         WriteBytes(p, "");
         fs::resize_file(p, too_large);
       },
       [too_large](const fs::path& p) {
         EXPECT_TRUE(fs::is_regular_file(p));
         EXPECT_EQ(fs::file_size(p), too_large);
       }},
  };
}


TEST_P(UnloadableHistory, IsSetAsideUnderADatedNameBeforeTheFirstWrite) {
  // The stamp runs from year down to second at fixed width, so comparing the strings compares the
  // times: "20050610-180001" sorts before "20050610-180002". The bounds further down are inclusive
  // because the whole test can pass within one second.
  const std::string before = NowStamp();
  GetParam().make(path_);
  calllog::HistoryFile history(path_);
  LineList lines;
  // The list has a line before the load, so a failed load that cleared or changed it would show.
  lines.Insert(0, "in the list");

  {
    CerrCapture log;
    history.Load(lines);
    // Only the two ends of the message are compared, as the text between them depends on the kind
    // of obstacle.
    EXPECT_TRUE(log.Text().starts_with("History file not loaded: " + path_.string() + ": ")) << log.Text();
    EXPECT_TRUE(log.Text().ends_with("; set aside at the first write\n")) << log.Text();
  }
  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"in the list"});
  std::string set_aside_log;
  {
    CerrCapture log;
    history.Save(lines);
    set_aside_log = log.Text();
  }
  const std::string after = NowStamp();

  // Indexing the entries relies on sorted names: "history.txt" is a prefix of the set-aside name
  // and so comes first.
  const std::vector<std::string> entries = FolderEntries(dir_.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "history.txt");
  std::smatch stamp;
  ASSERT_TRUE(
      std::regex_match(entries[1], stamp, std::regex(R"(history\.txt\.unreadable-(\d{8}-\d{6}))")))
      << entries[1];
  EXPECT_LE(before, stamp[1].str());
  EXPECT_LE(stamp[1].str(), after);
  GetParam().expect_kept(dir_ / entries[1]);
  EXPECT_EQ(set_aside_log, "History file that could not be loaded set aside as " + (dir_ / entries[1]).string() + "\n");
  EXPECT_EQ(ReadBytes(path_), "in the list\r\n");

  // Only the first write sets aside; later ones replace the new file.
  lines.Insert(0, "next");
  history.Save(lines);
  EXPECT_EQ(FolderEntries(dir_.path()).size(), 2u);
  EXPECT_EQ(ReadBytes(path_), "next\r\nin the list\r\n");
}

// The name function gives each test a readable ending such as "/Folder". GoogleTest accepts only
// letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, UnloadableHistory, ::testing::ValuesIn(UnloadableCases()),
                         [](const auto& info) { return info.param.name; });

// Both rounds normally fall within one second and so ask for the same dated name. If the second
// replaced the first, one content would be missing from the list below. The names themselves are
// not checked, since the rounds may also straddle a second.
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
    // Removes the file just saved so that the next round can make a folder under the same name,
    // and so that just the set-aside folders remain to be read. If the filled folder were still
    // here, remove would throw.
    fs::remove(path);
  }
  std::vector<std::string> kept;
  for (const std::string& name : FolderEntries(dir.path())) {
    kept.push_back(ReadBytes(dir / name / "inside.txt"));
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST(HistorySetAside, AnUnloadableFileRemovedBeforeTheSaveIsNoObstacle) {
  testing_support::TempDir dir;
  const fs::path path = dir / "history.txt";
  // Left empty on purpose: fs::remove deletes a folder only when nothing is in it.
  fs::create_directory(path);
  calllog::HistoryFile history(path);
  LineList lines;
  history.Load(lines);
  fs::remove(path);
  lines.Insert(0, "call");

  history.Save(lines);
  // A single entry shows that neither a set-aside name nor a temporary file was made.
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

  EXPECT_EQ(SaveError([&] { history.Save(lines); }), ExpectedError());
  {
    // Keeps the expected report out of the test output; its text is checked in the RefusedHistory
    // tests.
    CerrCapture cerr;
    EXPECT_FALSE(history.SaveQuietly(lines));
  }
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(path / "inside.txt"), "inside");
}

// A save that fails keeps the system's reason, which the box names.
struct ReasonCase {
  const char* name;
  // May also prepare the folder before returning the path, so the test calls it once and uses the
  // same HistoryFile for both saves.
  std::function<fs::path(const fs::path& dir)> place;  // where the history is written
  error_reason::Kind kind;
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class HistorySaveReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(HistorySaveReason, IsKeptWithTheError) {
  testing_support::TempDir dir;
  calllog::HistoryFile history(GetParam().place(dir.path()));
  LineList lines;
  lines.Insert(0, "call");

  const std::error_code reason = SaveReason([&] { history.Save(lines); });

  // SaveReason returns an empty error code when the save goes through, and that counts as false,
  // so an unexpected success stops the test here.
  ASSERT_TRUE(reason);
  EXPECT_EQ(error_reason::KindOf(reason), GetParam().kind) << reason.message();
  EXPECT_EQ(SaveError([&] { history.Save(lines); }), ExpectedError());
}

// Both places must come out as the same kind although the system may give different codes: on
// Linux a missing parent folder gives ENOENT, and a plain file used as a folder gives ENOTDIR.
INSTANTIATE_TEST_SUITE_P(
    Places, HistorySaveReason,
    ::testing::Values(ReasonCase{"MissingFolder", [](const fs::path& dir) { return dir / "gone" / "history.txt"; },
                                 error_reason::Kind::kFolderMissing},
                      ReasonCase{"FileWhereAFolderShouldBe",
                                 [](const fs::path& dir) {
                                   WriteBytes(dir / "work", "a file");
                                   return dir / "work" / "history.txt";
                                 },
                                 error_reason::Kind::kFolderMissing}),
    [](const auto& info) { return std::string(info.param.name); });

// A history whose writes the system refuses, opened by bare name in a working
// folder of its own: on Linux a read-only folder and file, on Windows the
// file held open by another program.
class RefusedHistory : public ::testing::Test {
 protected:
  // Must be declared before the guard, which is initialised from its path. Members are destroyed
  // in reverse order, so the guard goes before the folder does.
  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard in_dir_{dir_.path()};
};

// SaveHistory puts its stop marker into the list before it writes and does not take it back on
// failure. The list therefore grows from two lines to three and then four over the two refused
// saves, and the third save writes five.
TEST_F(RefusedHistory, EndingFailsWithTheErrorTextAndReasonAndEachAttemptAddsAStopMarker) {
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
    const testing_support::WritesRefused refused(dir_ / "history.txt");
    SCOPED_TRACE(testing_support::WritesRefused::Cause());
    EXPECT_EQ(SaveError([&] { calllog::SaveHistory(history, lines, 0, stop1); }), ExpectedError());
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{StopLine(stop1), StartLine(start), "older"}));
    // The second failure with the system's reason, which the box names.
    const std::error_code reason = SaveReason([&] { calllog::SaveHistory(history, lines, 0, stop2); });
    EXPECT_TRUE(testing_support::WritesRefused::Explains(reason)) << reason.message();
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{StopLine(stop2), StopLine(stop1),
                                                       StartLine(start), "older"}));
    // Two failed attempts must leave the old bytes whole, so a save may not empty the file before
    // it knows that it can write.
    EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "older\r\n");
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});

  calllog::SaveHistory(history, lines, 0, stop3);
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), StopLine(stop3) + "\r\n" + StopLine(stop2) + "\r\n" +
                                                 StopLine(stop1) + "\r\n" + StartLine(start) +
                                                 "\r\nolder\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

TEST_F(RefusedHistory, QuietSaveReportsOneLineOnStandardErrorAndDoesNotThrow) {
  WriteBytes(dir_ / "history.txt", "older\r\n");
  calllog::HistoryFile history;
  LineList lines;
  // Nothing is loaded first, so "older" is not in the list and the successful save at the end
  // leaves "call" as the whole file.
  lines.Insert(0, "call");
  {
    const testing_support::WritesRefused refused(dir_ / "history.txt");
    SCOPED_TRACE(testing_support::WritesRefused::Cause());
    CerrCapture cerr;
    EXPECT_FALSE(history.SaveQuietly(lines));
    const std::string report = cerr.Text();
    EXPECT_EQ(report.rfind("History file not written: cannot write history.txt: ", 0), 0u) << report;
    // The first line break must also be the last character, which makes the report exactly one
    // line. For an empty report both sides would be npos; the check before this one rules that
    // out.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
  }
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "older\r\n");

  CerrCapture cerr;
  EXPECT_TRUE(history.SaveQuietly(lines));
  EXPECT_EQ(cerr.Text(), "");
  EXPECT_EQ(ReadBytes(dir_ / "history.txt"), "call\r\n");
}

// What a write killed between its temporary file and the rename leaves
// behind is removed at the next start; nothing else is touched.
TEST(HistoryLeftovers, AreRemovedWhenTheHistoryIsLoadedAndOnlyThey) {
  testing_support::TempDir dir;
  // Each name beside the history itself misses the temporary form, a leading dot, "history.txt", a
  // dot and six letters or digits, in one respect: five or seven characters, a hyphen, another
  // base name, no leading dot, or being a folder.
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
  // One large and one empty leftover, so that removal is seen not to depend on size.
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
