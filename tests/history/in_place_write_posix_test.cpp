// Writes where the folder takes no new file but the file itself may be
// written (an administrator made the folder read-only), and the temporary
// files a killed write leaves behind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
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

struct InPlaceCase {
  const char* name;
  std::string before;
  std::string after;
  std::size_t piece;  // 0: the whole-text replace
};

void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

class InPlaceRewrite : public testing::TestWithParam<InPlaceCase> {
 protected:
  testing_support::TempDir dir_;
  fs::path file_ = dir_ / "history.txt";
};

TEST_P(InPlaceRewrite, InAReadOnlyFolderWritesTheFileItselfToTheNewLength) {
  const InPlaceCase& c = GetParam();
  WriteBytes(file_, c.before);
  testing_support::MakeFolderReadOnly(dir_.path());
  std::error_code ec;
  if (c.piece == 0) {
    ec = atomic_file::Replace(file_, c.after);
  } else {
    std::size_t at = 0;
    ec = atomic_file::Replace(file_, [&](std::string& chunk) {
      const std::size_t n = std::min(c.piece, c.after.size() - at);
      chunk.append(c.after, at, n);
      at += n;
    });
  }
  testing_support::MakeFolderWritable(dir_.path());
  EXPECT_EQ(ec, std::error_code()) << ec.message();
  EXPECT_EQ(ReadBytes(file_), c.after);
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InPlaceRewrite,
    testing::Values(InPlaceCase{"ShorterThanBefore", "a long old text\r\nwith two lines\r\n", "new\r\n", 0},
                    InPlaceCase{"LongerThanBefore", "old\r\n", "a longer new text\r\n", 0},
                    InPlaceCase{"EmptyNow", "old\r\n", "", 0},
                    InPlaceCase{"ShorterInPieces", std::string(5000, 'o'), std::string(3000, 'n'), 1000},
                    InPlaceCase{"LongerInPieces", "old\r\n", std::string(3000, 'n'), 1000}),
    [](const testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

TEST(InPlaceRewrite, IsNotDoneForAFileThatDoesNotExistOrIsNoRegularFile) {
  testing_support::TempDir dir;
  fs::create_directory(dir / "folder.txt");
  testing_support::MakeFolderReadOnly(dir.path());
  // The folder's refusal is the reason given.
  const std::error_code missing = atomic_file::Replace(dir / "new.txt", "x");
  const std::error_code folder = atomic_file::Replace(dir / "folder.txt", "x");
  testing_support::MakeFolderWritable(dir.path());
  for (const std::error_code& ec : {missing, folder}) {
    EXPECT_TRUE(ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        << ec.message();
  }
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"folder.txt"});
}

// As a user who may write history.txt but not the working folder: the calls
// and the stop marker reach the file, and the end goes through.
TEST(HistoryInAReadOnlyWorkingFolder, IsSavedInPlaceWhenTheFileItselfIsWritable) {
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard in_dir(dir.path());
  WriteBytes(dir / "history.txt", "an older and longer line\r\n");
  testing_support::MakeFolderReadOnly(dir.path());
  const std::tm start = LocalTime(2005, 6, 10, 9, 0, 0);
  const std::tm stop = LocalTime(2005, 6, 10, 18, 0, 0);

  calllog::HistoryFile history;
  LineList lines;
  calllog::LoadHistory(history, lines, 0, start);
  lines.Insert(0, "call");
  EXPECT_TRUE(history.SaveQuietly(lines));
  EXPECT_NO_THROW(calllog::SaveHistory(history, lines, 0, stop));
  testing_support::MakeFolderWritable(dir.path());

  EXPECT_EQ(ReadBytes(dir / "history.txt"),
            calllog::StampedLine(stop, Sjis("----終了----")) + "\r\ncall\r\n" +
                calllog::StampedLine(start, Sjis("----起動----")) + "\r\nan older and longer line\r\n");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
}

// What a SIGKILL between the temporary file and its rename leaves behind is
// removed at the next start; nothing else is touched.
// A symbolic link named like a leftover is no temporary file of the writer:
// it stays, and so does the file it names.
TEST(HistoryLeftovers, ALinkNamedLikeOneIsKept) {
  testing_support::TempDir dir;
  WriteBytes(dir / "history.txt", "line\r\n");
  fs::create_symlink(dir / "history.txt", dir / ".history.txt.Link00");

  calllog::HistoryFile history(dir / "history.txt");
  LineList lines;
  history.Load(lines);

  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{".history.txt.Link00", "history.txt"}));
  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"line"});
}

}  // namespace
