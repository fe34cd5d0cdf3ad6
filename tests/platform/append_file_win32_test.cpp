// An addition on Windows to a file a spreadsheet holds fails as one in use,
// and leaves the file as it was.

#include "platform/append_file.h"
#include "platform/error_reason.h"

#include "support/held_file.h"
#include "support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// A spreadsheet opens the file and lets others read it only.
TEST(AppendFileOfWindows, FileHeldWithoutSharingItsWritingIsInUse) {
  const testing_support::TempDir dir;
  testing_support::WriteBytes(dir / "calls.csv", "first\r\n");
  testing_support::HeldFile held(dir / "calls.csv");
  const std::error_code error =
      append_file::Append(dir / "calls.csv", [](const append_file::End&) { return std::string("row\r\n"); });
  EXPECT_EQ(error_reason::KindOf(error), error_reason::Kind::kInUse) << error.message();
  held.Release();
  EXPECT_EQ(testing_support::ReadBytes(dir / "calls.csv"), "first\r\n");
}

}  // namespace
