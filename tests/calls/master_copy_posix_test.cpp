// The master phone book copy on Linux: a program folder that refuses writes,
// one that refuses new files only, and a link in place of the phone book.

#include "master_copy_fixture.h"
#include "ringdex/caller_id.h"

#include <gtest/gtest.h>

namespace {

using master_copy_test::FileNames;
using master_copy_test::kOldPhoneBook;
using master_copy_test::MasterCopy;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

TEST_F(MasterCopy, ProgramFolderAndPhoneBookRefusingWritesLeaveThePhoneBookWholeAndNoTemporaryFile) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  testing_support::MakeFolderAndItsFilesReadOnly(program_);
  EXPECT_FALSE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  testing_support::MakeFolderAndItsFilesWritable(program_);
  EXPECT_EQ(ReadBytes(destination_), kOldPhoneBook);
  EXPECT_EQ(FileNames(program_), std::vector<std::string>{"teldic.txt"});
}

// An administrator made the program folder read-only but left the phone book
// writable: the copy rewrites it in place, shorter than before.
TEST_F(MasterCopy, ReadOnlyProgramFolderWithAWritablePhoneBookIsRewrittenInPlace) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  testing_support::MakeFolderReadOnly(program_);
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  testing_support::MakeFolderWritable(program_);
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
  EXPECT_EQ(FileNames(program_), std::vector<std::string>{"teldic.txt"});
}

TEST_F(MasterCopy, ALinkToThePhoneBookStaysALinkAndTheFileItNamesIsReplaced) {
  const std::filesystem::path shared = dir_ / "shared.txt";
  WriteBytes(shared, kOldPhoneBook);
  std::filesystem::remove(destination_);
  std::filesystem::create_symlink(shared, destination_);
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_TRUE(std::filesystem::is_symlink(destination_));
  EXPECT_EQ(ReadBytes(shared), "0311,a\r\n");
}

}  // namespace
