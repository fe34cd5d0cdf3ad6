// A replace begun before its bytes are known: its temporary file is there
// from the beginning and the target untouched, the finish is the replace,
// and one dropped unfinished leaves the folder as it was.

#include "platform/atomic_file.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// ".history.txt." and six letters or digits, as the replace names it.
bool IsTemporaryName(const std::string& name) {
  const std::string prefix = ".history.txt.";
  return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

class BegunReplace : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  fs::path target_ = dir_ / "history.txt";
};

TEST_F(BegunReplace, MakesItsTemporaryFileAtOnceAndLeavesTheTargetUntilTheFinish) {
  WriteBytes(target_, "older\r\n");
  atomic_file::BegunReplace begun(target_);

  const std::vector<std::string> entries = FolderEntries(dir_.path());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(IsTemporaryName(entries[0])) << entries[0];
  EXPECT_EQ(fs::file_size(dir_ / entries[0]), 0u);  // on Windows held for this process alone
  EXPECT_EQ(entries[1], "history.txt");
  EXPECT_EQ(ReadBytes(target_), "older\r\n");

  EXPECT_EQ(begun.Finish("newer\r\nolder\r\n"), std::error_code());
  EXPECT_EQ(ReadBytes(target_), "newer\r\nolder\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

TEST_F(BegunReplace, MakesANewFileWhereThereWasNone) {
  atomic_file::BegunReplace begun(target_);
  EXPECT_EQ(begun.Finish("first\r\n"), std::error_code());
  EXPECT_EQ(ReadBytes(target_), "first\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

TEST_F(BegunReplace, DroppedUnfinishedLeavesTheFolderAsItWas) {
  WriteBytes(target_, "older\r\n");
  { const atomic_file::BegunReplace begun(target_); }
  EXPECT_EQ(ReadBytes(target_), "older\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

// A replace is its bytes once: a second finish would put older bytes over
// whatever came since.
TEST_F(BegunReplace, FinishedOnceRefusesASecondFinishAndChangesNothing) {
  atomic_file::BegunReplace begun(target_);
  ASSERT_EQ(begun.Finish("first\r\n"), std::error_code());
  WriteBytes(target_, "since\r\n");
  EXPECT_EQ(begun.Finish("first again\r\n"), std::make_error_code(std::errc::invalid_argument));
  EXPECT_EQ(ReadBytes(target_), "since\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

TEST_F(BegunReplace, MovedToAnotherOwnerFinishesOnceAndTheEmptiedOneHasNothingToRemove) {
  std::optional<atomic_file::BegunReplace> first(std::in_place, target_);
  atomic_file::BegunReplace second = std::move(*first);
  first.reset();
  EXPECT_EQ(FolderEntries(dir_.path()).size(), 1u) << "the temporary file went with the emptied one";
  EXPECT_EQ(second.Finish("moved\r\n"), std::error_code());
  EXPECT_EQ(ReadBytes(target_), "moved\r\n");
  EXPECT_EQ(FolderEntries(dir_.path()), std::vector<std::string>{"history.txt"});
}

// Begun long ago, a write the system refuses by now fails as a replace
// does, with the target as it was. (On Linux the temporary file made before
// the folder was closed stays until the next start removes it.)
TEST_F(BegunReplace, RefusedAtTheFinishFailsAndLeavesTheTargetAsItWas) {
  WriteBytes(target_, "older\r\n");
  atomic_file::BegunReplace begun(target_);
  std::error_code error;
  {
    const testing_support::WritesRefused refused(target_);
    error = begun.Finish("newer\r\n");
  }
  EXPECT_TRUE(testing_support::WritesRefused::Explains(error))
      << error.message() << " for " << testing_support::WritesRefused::Cause();
  EXPECT_EQ(ReadBytes(target_), "older\r\n");
}

}  // namespace
