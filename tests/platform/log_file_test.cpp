// The log file's cap and its one older file, and appends by several
// processes at once, in real files of a temporary folder.

#include "platform/log_file.h"
#include "platform/program_log.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

constexpr std::uintmax_t kCap = program_log::kMaxFileBytes;

struct CapCase {
  const char* name;
  std::uintmax_t before;        // the file's size before the line
  bool older_exists;            // ringdex.log.1 is there from before
  bool moved_to_older;          // the file became ringdex.log.1
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class LogFileCap : public ::testing::TestWithParam<CapCase> {
 protected:
  TempDir dir_;
  // Both paths are built from dir_, so dir_ has to stay declared before them.
  fs::path file_ = dir_ / "ringdex.log";
  fs::path older_ = dir_ / "ringdex.log.1";
};

// 48 bytes with its line break; the sizes in the cases below are counted back from the cap by this
// length.
const std::string kLine = "2005-06-10 14:03:27.125 ERROR ringdex: the line\n";

TEST_P(LogFileCap, KeepsTheFileWithinTheCapWithOneOlderFile) {
  const CapCase& c = GetParam();
  const std::string before(c.before, 'o');
  WriteBytes(file_, before);
  if (c.older_exists) WriteBytes(older_, "the oldest lines\n");

  ASSERT_EQ(log_file::Append(file_, kLine, kCap), std::error_code());

  // A line that does not fit moves the whole file to the older name and starts a new file with
  // that line alone. An older file from before is replaced, so "the oldest lines" are gone then.
  if (c.moved_to_older) {
    EXPECT_EQ(ReadBytes(file_), kLine);
    EXPECT_EQ(ReadBytes(older_), before);
  } else {
    EXPECT_EQ(ReadBytes(file_), before + kLine);
    EXPECT_LE(fs::file_size(file_), kCap);
    if (c.older_exists) {
      EXPECT_EQ(ReadBytes(older_), "the oldest lines\n");
    } else {
      EXPECT_FALSE(fs::exists(older_));
    }
  }
  // Counts what is left in the folder, so a helper file left behind by the append would fail here.
  // Replacing an existing older file still makes two, not three.
  EXPECT_EQ(FolderEntries(dir_.path()).size(), c.older_exists || c.moved_to_older ? 2u : 1u);
}

// The cap itself is still allowed: with kCap - 48 bytes before, the line fills the file exactly
// and nothing moves; with one byte more it would end at kCap + 1, and the file is moved first.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LogFileCap,
    ::testing::Values(CapCase{"NewFile", 0, false, false},
                      CapCase{"JustUnderTheCap", kCap - kLine.size() - 1, false, false},
                      CapCase{"ExactlyAtTheCap", kCap - kLine.size(), false, false},
                      CapCase{"OverTheCap", kCap - kLine.size() + 1, false, true},
                      CapCase{"OverTheCapWithAnOlderFile", kCap - kLine.size() + 1, true, true},
                      CapCase{"UnderTheCapWithAnOlderFile", 100, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With a cap of 100, the 301 bytes do not fit behind the 6 of "short", so that file becomes the
// older one and the long line stands alone, over the cap but uncut. "next" then moves the long
// line to the older file, which drops "short".
TEST(LogFileCap, ALineLongerThanTheCapGoesToAFileOfItsOwn) {
  TempDir dir;
  const fs::path file = dir / "ringdex.log";
  const std::string long_line = std::string(300, 'x') + "\n";

  ASSERT_EQ(log_file::Append(file, "short\n", 100), std::error_code());
  ASSERT_EQ(log_file::Append(file, long_line, 100), std::error_code());
  ASSERT_EQ(log_file::Append(file, "next\n", 100), std::error_code());

  EXPECT_EQ(ReadBytes(file), "next\n");
  EXPECT_EQ(ReadBytes(log_file::OlderFile(file)), long_line);
}

// Several processes append lines of known shape to one small file at once,
// so that it fills and is renamed again and again while they write.
constexpr int kLinesPerWriter = 3000;
constexpr std::uintmax_t kSmallCap = 2 << 10;

// The line follows from writer and n alone, so a reader can rebuild it and compare. For n = 27 it
// ends in 67 times 'b': 40 + 27 letters, and 27 % 26 = 1.
std::string WriterLine(const std::string& writer, int n) {
  return writer + " " + std::to_string(n) + " " + std::string(40 + n % 50, 'a' + n % 26) + "\n";
}

// Runs in the child process and returns its exit code: 1 at the first append that reports an
// error, else 0. The path must hold no '|', since the first two bars split the argument.
int AppendLines(const std::string& argument) {
  // "<file>|<writer>|<cap>"
  const std::size_t first = argument.find('|');
  const std::size_t second = argument.find('|', first + 1);
  const fs::path file(argument.substr(0, first));
  const std::string writer = argument.substr(first + 1, second - first - 1);
  const std::uintmax_t cap = std::stoull(argument.substr(second + 1));
  for (int n = 0; n < kLinesPerWriter; ++n) {
    if (log_file::Append(file, WriterLine(writer, n), cap)) return 1;
  }
  return 0;
}

// Initialized before main, so the role is already registered when a child process of this program
// looks for it.
const bool kAppendLinesRole = testing_support::RegisterChildRole("append-log-lines", AppendLines);

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct WritersCase {
  const char* name;
  std::uintmax_t cap;
};

void PrintTo(const WritersCase& c, std::ostream* os) { *os << c.name; }

class LogFileWriters : public ::testing::TestWithParam<WritersCase> {};

TEST_P(LogFileWriters, OfSeveralProcessesNeverMixTheirLines) {
  TempDir dir;
  const fs::path file = dir / "ringdex.log";
  const std::string cap = std::to_string(GetParam().cap);
  {
    // All three writers are started before the first wait, so that they run side by side. The
    // block ends them before the files are read.
    std::vector<std::unique_ptr<testing_support::ChildRun>> writers;
    for (const char* writer : {"first", "second", "third"}) {
      writers.push_back(std::make_unique<testing_support::ChildRun>(
          "append-log-lines", file.string() + "|" + writer + "|" + cap));
    }
    for (auto& writer : writers) EXPECT_EQ(writer->Wait(std::chrono::minutes(2)), std::optional<int>(0));
  }

  // This only finds the writer and the number, and the last group keeps just one letter. Whether
  // the letters are right is settled by rebuilding the line below.
  const std::regex shape(R"((first|second|third) (\d+) ([a-z])+)");
  std::vector<std::string> lines = Lines(ReadBytes(file));
  const bool renamed = fs::exists(log_file::OlderFile(file));
  if (renamed) {
    EXPECT_LE(fs::file_size(file), GetParam().cap);
    EXPECT_LE(fs::file_size(log_file::OlderFile(file)), GetParam().cap);
    const std::vector<std::string> older = Lines(ReadBytes(log_file::OlderFile(file)));
    // The older file's lines go first, which keeps them in the order of writing. Lines from files
    // replaced before that are lost, so with the small cap their number cannot be checked.
    lines.insert(lines.begin(), older.begin(), older.end());
  }
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
    EXPECT_EQ(line + "\n", WriterLine(match[1], std::stoi(match[2]))) << line;
  }
  // Without a rename every line of every writer is there, once.
  if (GetParam().cap >= kCap) {
    // A line has at most 102 bytes, so the 9000 lines stay below 918000 bytes. That total has to
    // fit in kCap; many more lines per writer would cause a rename here.
    EXPECT_FALSE(renamed);
    EXPECT_EQ(lines.size(), 3u * kLinesPerWriter);
    // Sorting brings equal lines together, so adjacent_find sees every duplicate.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
  } else {
    EXPECT_TRUE(renamed);
  }
}

INSTANTIATE_TEST_SUITE_P(Caps, LogFileWriters,
                         ::testing::Values(WritersCase{"BelowTheCap", kCap},
                                           WritersCase{"RenamedAgainAndAgain", kSmallCap}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
