// No program that an end-to-end test starts outlives it: a test program
// killed outright (as ctest's time-out kills it) takes its logger along,
// and the check after every test finds what was left, however it was
// started, and ends it.

#include "children_left.h"
#include "owned_process.h"
#include "ringdex_process.h"

#include "support/child_process.h"
#include "support/temp_dir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using e2e::RingdexFolders;
using e2e::WaitUntil;

namespace {

// Whether the process runs; one that has ended and came to this process is
// reaped on the way.
bool Running(pid_t pid) {
  const std::optional<e2e::ProcessStatus> status = e2e::StatusOf(pid);
  if (!status) return false;
  if (status->state == 'Z') {
    ::waitpid(pid, nullptr, WNOHANG);
    return false;
  }
  return true;
}

// A test program's part: starts a logger, writes its process id and its
// folders into the file named, and waits to be killed.
int StartLoggerAndWait(const std::string& report) {
  const RingdexFolders folders;
  auto logger = folders.StartListening();
  testing_support::WriteBytes(report, std::to_string(logger->processId()) + "\n" +
                                          folders.Work().parent_path().string() + "\n");
  for (;;) ::pause();
}

const bool registered = testing_support::RegisterChildRole("start-logger-and-wait", StartLoggerAndWait);

TEST(LeftPrograms, ALoggerEndsWithTheTestProgramThatIsKilledOutright) {
  ASSERT_TRUE(registered);
  const testing_support::TempDir dir;
  const std::filesystem::path report = dir / "logger";
  e2e::OwnedProcess test_program;
  test_program.start(QCoreApplication::applicationFilePath(),
                     {QString::fromStdString(testing_support::ChildRoleArgument("start-logger-and-wait", report.string()))});
  ASSERT_TRUE(test_program.waitForStarted());
  std::vector<std::string> lines;
  ASSERT_TRUE(WaitUntil([&] {
    lines.clear();
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines.size() == 2;
  }, 30000)) << test_program.readAllStandardError().toStdString();
  const pid_t logger = static_cast<pid_t>(std::stol(lines[0]));
  ASSERT_TRUE(Running(logger));

  ::kill(static_cast<pid_t>(test_program.processId()), SIGKILL);
  ASSERT_TRUE(test_program.waitForFinished());
  EXPECT_TRUE(WaitUntil([&] { return !Running(logger); }, 10000)) << "the logger outlived its test program";
  std::error_code ec;
  std::filesystem::remove_all(lines[1], ec);  // the killed program could not remove its folders
}

// Programs left running by a test, one started directly and one whose
// parent ended first: both are found, named and ended; a program that has
// ended is no leftover.
TEST(LeftPrograms, AreFoundAndEndedAfterTheTest) {
  const pid_t direct = ::fork();
  if (direct == 0) {
    ::execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t parent = ::fork();
  if (parent == 0) {
    const pid_t orphan = ::fork();
    if (orphan == 0) {
      ::execl("/bin/sleep", "sleep", "601", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::write(pipe_ends[1], &orphan, sizeof orphan);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  pid_t orphan = -1;
  ASSERT_EQ(::read(pipe_ends[0], &orphan, sizeof orphan), static_cast<ssize_t>(sizeof orphan));
  ::close(pipe_ends[0]);
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<e2e::ProcessStatus> status = e2e::StatusOf(orphan);
    return status && status->state == 'S' && status->parent == ::getpid();
  })) << "the orphan did not come to the test program";

  std::vector<std::string> left = e2e::EndChildrenLeft();
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = {std::to_string(direct) + " (sleep)", std::to_string(orphan) + " (sleep)"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_FALSE(Running(direct));
  EXPECT_FALSE(Running(orphan));
  EXPECT_TRUE(e2e::EndChildrenLeft().empty());
}

}  // namespace
