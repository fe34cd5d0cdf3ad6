// The master phone book copy on Windows: a phone book that another program
// holds open, and a master folder with a Japanese name.

#include "master_copy_fixture.h"
#include "platform/cp932.h"
#include "ringdex/caller_id.h"
#include "support/held_file.h"

#include <gtest/gtest.h>

namespace {

using master_copy_test::FileNames;
using master_copy_test::kOldPhoneBook;
using master_copy_test::MasterCopy;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;

TEST_F(MasterCopy, PhoneBookHeldByAnotherProgramStaysWholeAndNoTemporaryFileIsLeft) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  {
    testing_support::HeldFile held(destination_);
    EXPECT_FALSE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  }
  EXPECT_EQ(ReadBytes(destination_), kOldPhoneBook);
  EXPECT_EQ(FileNames(program_), std::vector<std::string>{"teldic.txt"});
  // Once let go, the next copy goes through.
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

TEST_F(MasterCopy, FromAFolderWithAJapaneseNameGivenInCp932) {
  // ソ ends in the byte of '\'.
  const std::string folder = master_text_ + "\\" + Sjis("共有ソフト");
  std::filesystem::create_directory(cp932::ToPath(folder));
  WriteBytes(cp932::ToPath(folder) / "teldic.txt", "0311,a\n");
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(folder, destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

}  // namespace
