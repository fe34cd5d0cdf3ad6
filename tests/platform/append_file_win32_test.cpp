// What the user is told of a failed addition on Windows: the system's
// errors sorted by what can be done about them, a spreadsheet that holds the
// file among them. (A read-only file is no refusal under Wine run as root.)

#include "platform/append_file.h"

#include "support/held_file.h"
#include "support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

using append_file::Problem;

struct ProblemCase {
  DWORD error;
  Problem problem;
};

TEST(AppendFileProblem, SortsTheSystemsErrors) {
  for (const ProblemCase& c :
       {ProblemCase{ERROR_SHARING_VIOLATION, Problem::kInUse}, ProblemCase{ERROR_LOCK_VIOLATION, Problem::kInUse},
        ProblemCase{ERROR_ACCESS_DENIED, Problem::kDenied}, ProblemCase{ERROR_WRITE_PROTECT, Problem::kDenied},
        ProblemCase{ERROR_DISK_FULL, Problem::kDiskFull}, ProblemCase{ERROR_HANDLE_DISK_FULL, Problem::kDiskFull},
        ProblemCase{ERROR_FILE_CORRUPT, Problem::kOther}}) {
    EXPECT_EQ(append_file::ProblemOf({static_cast<int>(c.error), std::system_category()}), c.problem) << c.error;
  }
}

// A spreadsheet opens the file and lets others read it only.
TEST(AppendFileProblem, FileHeldWithoutSharingItsWritingIsInUse) {
  const testing_support::TempDir dir;
  testing_support::WriteBytes(dir / "calls.csv", "first\r\n");
  testing_support::HeldFile held(dir / "calls.csv");
  const std::error_code error =
      append_file::Append(dir / "calls.csv", [](const append_file::End&) { return std::string("row\r\n"); });
  EXPECT_EQ(append_file::ProblemOf(error), Problem::kInUse) << error.message();
  held.Release();
  EXPECT_EQ(testing_support::ReadBytes(dir / "calls.csv"), "first\r\n");
}

}  // namespace
