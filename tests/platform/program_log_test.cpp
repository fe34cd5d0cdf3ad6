// The programs' log: each line with its time, level, program and message,
// the same message on standard error, the cap, many threads and two
// programs writing at once, and a log that cannot be written.

#include "platform/local_time.h"
#include "platform/log_file.h"
#include "program_log_support.h"
#include "support/child_process.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace program_log_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// "yyyy-mm-dd hh:nn:ss" of the local time now, as the log writes it.
std::string NowStamp() {
  const std::tm local = local_time::Now();
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The members are initialized before the constructor's body, so file_ is ready for Open although
// it is declared further down. The destructor's body closes the log before dir_ goes. The log is
// shared by the whole process, so a test that left it open would pass it on to the next one.
class ProgramLog : public ::testing::Test {
 protected:
  ProgramLog() { program_log::Open(file_, "ringcfg"); }
  ~ProgramLog() override { program_log::Close(); }

  TempDir dir_;
  fs::path file_ = dir_ / "ringdex.log";
};

struct LevelCase {
  const char* name;
  program_log::Level level;
  const char* written;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// ProgramLog already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class ProgramLogLevels : public ProgramLog, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ProgramLogLevels, WriteALineWithTheTimeTheLevelTheProgramAndTheMessage) {
  const std::string message = "ファイル history.txt を作成できません (ディスクの空き領域がありません).";
  // Stamps taken before and after the write enclose the time in the line. They stop at the
  // seconds, and so does the first group of the pattern below, so the texts compare as times.
  const std::string before = NowStamp();
  StandardError standard_error;

  program_log::Write(GetParam().level, message);

  const std::string after = NowStamp();
  EXPECT_EQ(standard_error.Text(), message + "\n");
  const std::string text = ReadBytes(file_);
  std::smatch line;
  // The whole file has to match, and '.' matches no line break, so this also proves that there is
  // just one line. The matches point into text, which must outlive them.
  ASSERT_TRUE(std::regex_match(text, line, std::regex(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)\.\d{3} ([A-Z]+) ringcfg: (.*)\n)")))
      << text;
  EXPECT_LE(before, line[1].str());
  EXPECT_LE(line[1].str(), after);
  EXPECT_EQ(line[2], GetParam().written);
  EXPECT_EQ(line[3], message);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgramLogLevels,
                         ::testing::Values(LevelCase{"Error", program_log::Level::kError, "ERROR"},
                                           LevelCase{"Warning", program_log::Level::kWarning, "WARNING"},
                                           LevelCase{"Note", program_log::Level::kNote, "NOTE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramLog, KeepsAMessageOfSeveralLinesOnOneLineOfTheFile) {
  StandardError standard_error;

  program_log::Error("first\r\nsecond\nthird");
  program_log::Warning("next");

  EXPECT_EQ(standard_error.Text(), "first\r\nsecond\nthird\nnext\n");
  const std::vector<std::string> lines = Lines(ReadBytes(file_));
  ASSERT_EQ(lines.size(), 2u);
  // Each CR and each LF becomes one space: "\r\n" gives two, "\n" gives one. Standard error keeps
  // the breaks as they were passed.
  EXPECT_TRUE(lines[0].ends_with(" ERROR ringcfg: first  second third")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" WARNING ringcfg: next")) << lines[1];
}

TEST_F(ProgramLog, BeginsANewFileWhenTheMessageWouldTakeItPastOneMebibyte) {
  const std::string full(program_log::kMaxFileBytes, 'o');
  // The file is filled to the cap after the fixture has opened the log, so the size must be
  // noticed at the write and not remembered from Open. With no room left, a line of whatever
  // length begins a new file.
  WriteBytes(file_, full);
  StandardError standard_error;

  program_log::Note("the first of the new file");

  EXPECT_EQ(ReadBytes(log_file::OlderFile(file_)), full);
  const std::vector<std::string> lines = Lines(ReadBytes(file_));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" NOTE ringcfg: the first of the new file")) << lines[0];
}

TEST_F(ProgramLog, FromManyThreadsAtOnceKeepsEachMessageWhole) {
  constexpr int kThreads = 8;
  constexpr int kMessages = 300;
  StandardError standard_error;
  {
    // A jthread joins when it is destroyed, so the end of this block waits for all threads before
    // the captured text and the file are read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop changes it while the threads already run.
      threads.emplace_back([t] {
        for (int n = 0; n < kMessages; ++n) {
          program_log::Warning("thread " + std::to_string(t) + " message " + std::to_string(n) + " " +
                               std::string(50 + n % 40, 'w'));
        }
      });
    }
  }
  const std::string errors = standard_error.Text();

  const std::string message = R"(thread (\d+) message (\d+) (w+))";
  // The part before the message has no groups, so groups 1 to 3 mean thread, number and letters in
  // both patterns, and one loop can check both texts.
  const std::regex in_file(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} WARNING ringcfg: )" + message);
  const std::regex on_standard_error(message);
  for (const auto& [text, shape] : {std::pair(ReadBytes(file_), in_file), std::pair(errors, on_standard_error)}) {
    const std::vector<std::string> lines = Lines(text);
    // A line in the file has at most 152 bytes, so all 2400 stay below 364800. They must fit in
    // one file, since the older one is not read here.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kMessages));
    std::vector<std::pair<int, int>> seen;
    for (const std::string& line : lines) {
      std::smatch match;
      ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
      const int n = std::stoi(match[2]);
      // The length follows from the number, so a message cut short or run into another shows up:
      // number 45 must have 50 + 5 letters.
      EXPECT_EQ(match[3].length(), 50 + n % 40) << line;
      seen.emplace_back(std::stoi(match[1]), n);
    }
    std::sort(seen.begin(), seen.end());
    // With the count checked above, no pair seen twice means that no message was lost and made up
    // for by a repeated one.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  }
}

// A second program writing the same log as this one.
constexpr int kProgramMessages = 1000;

int WriteLogMessages(const std::string& argument) {
  const std::size_t bar = argument.find('|');
  program_log::Open(fs::path(argument.substr(0, bar)), argument.substr(bar + 1));
  for (int n = 0; n < kProgramMessages; ++n) {
    program_log::Note("message " + std::to_string(n) + " " + std::string(30 + n % 60, 'm'));
  }
  return 0;
}

const bool kWriteLogMessagesRole = testing_support::RegisterChildRole("write-log-messages", WriteLogMessages);

TEST(ProgramLogOfTwoPrograms, HoldsEveryMessageOfBothWhole) {
  TempDir dir;
  const fs::path file = dir / "ringdex.log";
  {
    // Both children are started before either is waited for, so their writes can overlap. Their
    // 2000 lines of at most 140 bytes have to fit under the cap, because only the current file is
    // read below.
    testing_support::ChildRun ringdex("write-log-messages", file.string() + "|ringdex");
    testing_support::ChildRun ringcfg("write-log-messages", file.string() + "|ringcfg");
    EXPECT_EQ(ringdex.Wait(std::chrono::minutes(2)), std::optional<int>(0));
    EXPECT_EQ(ringcfg.Wait(std::chrono::minutes(2)), std::optional<int>(0));
  }

  const std::regex shape(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} NOTE (ringdex|ringcfg): message (\d+) (m+))");
  std::vector<std::pair<std::string, int>> seen;
  for (const std::string& line : Lines(ReadBytes(file))) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
    const int n = std::stoi(match[2]);
    EXPECT_EQ(match[3].length(), 30 + n % 60) << line;
    seen.emplace_back(match[1], n);
  }
  ASSERT_EQ(seen.size(), 2u * kProgramMessages);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(ProgramLogNotOpen, WritesStandardErrorAlone) {
  TempDir dir;
  // Opened and closed first, to show that Close really lets go of the file. The empty folder at
  // the end also shows that Open and Close leave no file behind when nothing was logged.
  program_log::Open(dir / "ringdex.log", "ringdex");
  program_log::Close();
  StandardError standard_error;

  program_log::Error("only here");

  EXPECT_EQ(standard_error.Text(), "only here\n");
  EXPECT_TRUE(testing_support::FolderEntries(dir.path()).empty());
}

// The program goes on, standard error still has every message, and it says
// once why the file takes none; once the file can be written, the
// messages go there again.
TEST_P(UnwritableLog, LeavesStandardErrorAloneAndTakesUpTheFileWhenItCan) {
  const fs::path file = GetParam().block(dir_.path());
  // Open is called while the file cannot be written, and has to keep the path for later attempts.
  program_log::Open(file, "ringdex");
  StandardError standard_error;

  program_log::Error("first message");
  program_log::Error("second message");

  const std::string errors = standard_error.Text();
  EXPECT_EQ(Count(errors, "first message\n"), 1) << errors;
  EXPECT_EQ(Count(errors, "second message\n"), 1) << errors;
  EXPECT_EQ(Count(errors, " not written: "), 1) << errors;
  // Three lines in all: the two messages and the single notice.
  EXPECT_EQ(Lines(errors).size(), 3u) << errors;
  // In one case the name belongs to a folder, and in others nothing is there, so the bytes are
  // read only if it is a regular file.
  EXPECT_FALSE(fs::is_regular_file(file) && ReadBytes(file).find("message") != std::string::npos);

  GetParam().unblock(dir_.path());
  // The first capture ended with its Text() call, which makes room for this one.
  StandardError later;
  program_log::Error("third message");
  EXPECT_EQ(later.Text(), "third message\n");
  const std::vector<std::string> lines = Lines(ReadBytes(file));
  // Only the third message is in the file: the two that failed are not kept and written
  // afterwards.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" ERROR ringdex: third message")) << lines[0];
}

// These cases need nothing special from the system. The log must not create the missing folder
// itself, or the test would find no notice.
INSTANTIATE_TEST_SUITE_P(
    Places, UnwritableLog,
    ::testing::Values(
        UnwritableCase{"MissingFolder", [](const fs::path& dir) { return dir / "gone" / "ringdex.log"; },
                       [](const fs::path& dir) { fs::create_directory(dir / "gone"); }},
        UnwritableCase{"FolderUnderTheFilesName",
                       [](const fs::path& dir) {
                         fs::create_directory(dir / "ringdex.log");
                         return dir / "ringdex.log";
                       },
                       [](const fs::path& dir) { fs::remove(dir / "ringdex.log"); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
