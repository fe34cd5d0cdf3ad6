// Every reader of a data or settings file against names that are not a
// readable regular file: a FIFO (whose open would wait for a writer for
// ever), a folder, a link to /dev/zero (endless bytes), a file over the size
// cap and nothing at all. Each gives the result of a file that cannot be
// opened, at once. Each case runs in a child process with a time limit, so a
// reader that hangs fails the case instead of the whole test program.

#include "common/ini_file.h"
#include "platform/data_file.h"
#include "ringdex/caller_id.h"
#include "ringdex/history.h"
#include "support/temp_dir.h"
#include "file_readers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

struct Kind {
  const char* name;
  std::function<void(const fs::path&)> make;
};

std::vector<Kind> Kinds() {
  return {
      {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"Folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"OverTheCap",
       [](const fs::path& p) {
         // Sparse: the size is there without the disk space. Its first bytes
         // would give a name, a hyphenation, a value or a history line.
         WriteBytes(p, "0312345678,big\r\nx,03,0312,y\r\n[SYSTEM]\r\nSERVERPORT=600\r\n");
         fs::resize_file(p, data_file::kMaxBytes + 1);
       }},
      {"Missing", [](const fs::path&) {}},
  };
}

using file_readers::Reader;
using file_readers::Readers;

using Case = file_readers::Case<Kind>;

std::vector<Case> Cases() { return file_readers::Cases(Kinds()); }

// Runs `read` in a child process; its result, or "HUNG" when it takes longer
// than the limit (the child is then killed).
std::string WithTimeLimit(const std::function<std::string()>& read, int limit_ms) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    std::string result;
    try {
      result = read();
    } catch (const std::exception& e) {
      result = std::string("threw ") + e.what();
    }
    const char* p = result.data();
    std::size_t left = result.size();
    while (left > 0) {
      const ssize_t n = ::write(out[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(out[1]);
  std::string result;
  bool hung = false;
  for (;;) {
    pollfd pfd{out[0], POLLIN, 0};
    if (::poll(&pfd, 1, limit_ms) <= 0) {
      hung = true;
      break;
    }
    char buffer[4096];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (hung) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (hung) return "HUNG";
  if (!WIFEXITED(status)) return "crashed with signal " + std::to_string(WTERMSIG(status));
  return result;
}

class UnreadableFile : public testing::TestWithParam<Case> {
 protected:
  testing_support::TempDir dir_;
};

TEST_P(UnreadableFile, GivesTheResultOfAFileThatCannotBeOpenedAtOnce) {
  const Case& c = GetParam();
  c.kind.make(dir_ / c.reader.file_name);
  const fs::path dir = dir_.path();
  EXPECT_EQ(WithTimeLimit([&] { return c.reader.read(dir); }, 5000), c.reader.unreadable_result);
}

INSTANTIATE_TEST_SUITE_P(ReadersAndKinds, UnreadableFile, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.reader.name) + "_" + info.param.kind.name;
                         });

// A kernel file reports size 0 and is made as it is read: read whole to its
// end, or not at all when it is over the cap, never cut at the cap.
TEST(DataFileRead, AFileThatReportsSizeZeroIsReadToItsEndOrNotAtAll) {
  const data_file::Contents whole = data_file::Read("/proc/self/maps");
  ASSERT_EQ(whole.status, data_file::Status::kRead);
  ASSERT_GT(whole.size, 64u);
  EXPECT_EQ(whole.View().back(), '\n');
  EXPECT_NE(whole.View().find("[stack]"), std::string_view::npos);

  const data_file::Contents capped = data_file::Read("/proc/self/maps", 64);
  EXPECT_EQ(capped.status, data_file::Status::kUnreadable);
  EXPECT_EQ(capped.size, 0u);
}

}  // namespace
