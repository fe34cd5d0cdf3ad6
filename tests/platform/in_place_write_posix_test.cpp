// Writes where the folder takes no new file but the file itself may be
// written (an administrator made the folder read-only), and the temporary
// files a killed write leaves behind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ini_file.h"
#include "ringdex/history_test_support.h"
#include "platform/atomic_file.h"
#include "platform/error_reason.h"
#include "ringdex/history.h"
#include "support/file_size_limit_posix.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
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

// Every writer of ringdex.ini and history.txt: `write` changes the file
// from `before` to `after` and gives what it reports: nothing when the file
// is saved, else the reason in the system's words (from the error it
// returns or throws, or the line it writes to the log).
struct FileWriter {
  const char* name;
  std::string before;
  std::string after;
  std::function<std::string(const fs::path& file, const std::string& after)> write;
};

// Lines as a history has them, newest first: the longer text is the shorter
// with new lines on top, as each call makes it.
std::string HistoryText(int lines) {
  std::string text;
  for (int i = lines; i > 0; --i) text += "2005/06/10 09:00:00 call number " + std::to_string(i) + "\r\n";
  return text;
}

std::string IniText(std::size_t value_bytes) {
  return "[SYSTEM]\r\nDETECT=" + std::string(value_bytes, 'd') + "\r\n";
}

std::string Report(const std::error_code& ec) { return ec ? error_reason::SystemTextUtf8(ec) : std::string(); }

std::vector<FileWriter> FileWriters() {
  const std::string short_history = HistoryText(40);
  const std::string long_history = HistoryText(120);
  const std::string short_ini = IniText(1500);
  const std::string long_ini = IniText(1500) + "[DIC]\r\nDIR=" + std::string(3000, 'f') + "\r\n";
  return {
      {"WholeTextReplace", short_history, long_history,
       [](const fs::path& file, const std::string& after) { return Report(atomic_file::Replace(file, after)); }},
      {"ReplaceInPieces", short_history, long_history,
       [](const fs::path& file, const std::string& after) {
         std::size_t at = 0;
         return Report(atomic_file::Replace(file, [&](std::string& chunk) {
           const std::size_t n = std::min<std::size_t>(700, after.size() - at);
           chunk.append(after, at, n);
           at += n;
         }));
       }},
      {"HistorySave", short_history, long_history,
       [](const fs::path& file, const std::string& after) {
         calllog::HistoryFile history(file);
         LineList lines;
         lines.SetText(after);
         try {
           history.Save(lines);
           return std::string();
         } catch (const calllog::HistoryWriteError& e) {
           return Report(e.Reason());
         }
       }},
      {"HistoryWriterSave", short_history, long_history,
       [](const fs::path& file, const std::string& after) {
         calllog::HistoryFile history(file);
         std::ostringstream log;
         std::streambuf* const standard_error = std::cerr.rdbuf(log.rdbuf());
         const bool saved = history.SaveQuietly(std::string_view(after));
         std::cerr.rdbuf(standard_error);
         return saved ? std::string() : log.str();
       }},
      {"SettingsWrite", short_ini, long_ini,
       [](const fs::path& file, const std::string&) {
         settings::IniFile ini(file);
         try {
           ini.WriteString("DIC", "DIR", std::string(3000, 'f'));
           return std::string();
         } catch (const settings::WriteError& e) {
           return Report(e.Reason());
         }
       }},
  };
}

struct FullDiskCase {
  FileWriter writer;
  bool read_only_folder;  // the file is then written in place
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
  *os << c.writer.name << (c.read_only_folder ? "InPlace" : "");
}

std::vector<FullDiskCase> FullDiskCases() {
  std::vector<FullDiskCase> cases;
  for (const FileWriter& writer : FileWriters()) {
    for (const bool read_only_folder : {false, true}) cases.push_back({writer, read_only_folder});
  }
  return cases;
}

class WriteOnAFullDisk : public testing::TestWithParam<FullDiskCase> {
 protected:
  testing_support::TempDir dir_;
  fs::path file_ = dir_ / "file.txt";
};

// The disk fills (here: a file size limit between the old and the new
// length) while the longer text is written. The write fails, says why, and
// the file keeps its old bytes, whole: never the new text cut at the limit.
TEST_P(WriteOnAFullDisk, FailsAndLeavesTheFileWhole) {
  const FileWriter& writer = GetParam().writer;
  ASSERT_LT(writer.before.size() + 500, writer.after.size());
  WriteBytes(file_, writer.before);
  if (GetParam().read_only_folder) testing_support::MakeFolderReadOnly(dir_.path());
  std::string report;
  {
    const testing_support::FileSizeLimit limit((writer.before.size() + writer.after.size()) / 2);
    report = writer.write(file_, writer.after);
  }
  testing_support::MakeFolderWritable(dir_.path());
  // The limit's own error, in the system's words.
  EXPECT_NE(report.find(std::strerror(EFBIG)), std::string::npos) << "reported: " << report;
  EXPECT_EQ(ReadBytes(file_), writer.before);
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"file.txt"});

  // With room again, the same write goes through.
  if (GetParam().read_only_folder) testing_support::MakeFolderReadOnly(dir_.path());
  EXPECT_EQ(writer.write(file_, writer.after), "");
  testing_support::MakeFolderWritable(dir_.path());
  EXPECT_EQ(ReadBytes(file_), writer.after);
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteOnAFullDisk, testing::ValuesIn(FullDiskCases()),
                         [](const testing::TestParamInfo<FullDiskCase>& info) {
                           return std::string(info.param.writer.name) +
                                  (info.param.read_only_folder ? "InPlace" : "ToATemporaryFile");
                         });

// A write in place that fails after the room was taken (here: a limit below
// the file's old length) is reported, and the file is not cut to the part
// written before the failure.
TEST(InPlaceRewrite, ReportsAWriteThatFailsPartOfTheWayAndNeverCutsTheFile) {
  testing_support::TempDir dir;
  const fs::path file = dir / "history.txt";
  const std::string before = HistoryText(120);
  const std::string after = HistoryText(60);
  WriteBytes(file, before);
  testing_support::MakeFolderReadOnly(dir.path());
  std::error_code ec;
  {
    const testing_support::FileSizeLimit limit(after.size() / 2);
    ec = atomic_file::Replace(file, after);
  }
  testing_support::MakeFolderWritable(dir.path());
  EXPECT_EQ(ec, std::errc::file_too_large) << ec.message();
  EXPECT_EQ(fs::file_size(file), before.size());
}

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

// A history reached through a symbolic link is written beside the file the
// link names, and that is where a killed write leaves its temporary file.
TEST(HistoryLeftovers, OfAHistoryThroughALinkAreRemovedBesideTheFileItNames) {
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard in_dir(dir.path());
  fs::create_directory(dir / "data");
  WriteBytes(dir / "data" / "calls.txt", "line\r\n");
  WriteBytes(dir / "data" / ".calls.txt.Ab12Cd", std::string(5000, 'x'));
  WriteBytes(dir / "data" / ".history.txt.Ab12Cd", "kept");
  fs::create_symlink("data/calls.txt", dir / "history.txt");

  calllog::HistoryFile history;
  LineList lines;
  history.Load(lines);

  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"line"});
  EXPECT_EQ(FolderEntries(dir / "data"), (std::vector<std::string>{".history.txt.Ab12Cd", "calls.txt"}));
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"data", "history.txt"}));
}

}  // namespace
