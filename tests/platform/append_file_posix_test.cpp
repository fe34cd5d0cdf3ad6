// What the user is told of a failed addition on Linux: the system's errors
// sorted by what can be done about them; and a FIFO under the name fails at
// once instead of waiting for a reader.

#include "platform/append_file.h"

#include "support/temp_dir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>

namespace {

using append_file::Problem;

struct ProblemCase {
  int error;
  Problem problem;
};

TEST(AppendFileProblem, SortsTheSystemsErrors) {
  for (const ProblemCase& c : {ProblemCase{EACCES, Problem::kDenied}, ProblemCase{EPERM, Problem::kDenied},
                               ProblemCase{EROFS, Problem::kDenied}, ProblemCase{ENOSPC, Problem::kDiskFull},
                               ProblemCase{EDQUOT, Problem::kDiskFull}, ProblemCase{EBUSY, Problem::kInUse},
                               ProblemCase{EIO, Problem::kOther}, ProblemCase{ENOENT, Problem::kOther}}) {
    EXPECT_EQ(append_file::ProblemOf({c.error, std::generic_category()}), c.problem) << c.error;
  }
}

TEST(AppendFileProblem, FifoUnderTheNameFailsAtOnce) {
  const testing_support::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "calls.csv").c_str(), 0600), 0);
  auto appended = std::async(std::launch::async, [&] {
    return append_file::Append(dir / "calls.csv", [](const append_file::End&) { return std::string("row"); });
  });
  ASSERT_EQ(appended.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the addition waited";
  EXPECT_NE(appended.get(), std::error_code());
}

}  // namespace
