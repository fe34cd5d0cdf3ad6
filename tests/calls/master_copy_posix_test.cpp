// The master phone book copy on Linux: a program folder that refuses writes.

#include "master_copy_fixture.h"
#include "ringdex/caller_id.h"

#include <gtest/gtest.h>

namespace {

using master_copy_test::FileNames;
using master_copy_test::kOldPhoneBook;
using master_copy_test::MasterCopy;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

TEST_F(MasterCopy, ProgramFolderRefusingWritesLeavesThePhoneBookWholeAndNoTemporaryFile) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  testing_support::MakeFolderReadOnly(program_);
  EXPECT_FALSE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  testing_support::MakeFolderWritable(program_);
  EXPECT_EQ(ReadBytes(destination_), kOldPhoneBook);
  EXPECT_EQ(FileNames(program_), std::vector<std::string>{"teldic.txt"});
}

}  // namespace
