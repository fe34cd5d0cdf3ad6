// The master phone book copy on Windows: a master folder with a Japanese
// name. (A phone book that another program holds open is the shared test's
// refused write.)

#include "master_copy_fixture.h"
#include "platform/cp932.h"
#include "ringdex/caller_id.h"

#include <gtest/gtest.h>

namespace {

using master_copy_test::MasterCopy;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;

TEST_F(MasterCopy, FromAFolderWithAJapaneseNameGivenInCp932) {
  // ソ ends in the byte of '\'.
  const std::string folder = master_text_ + "\\" + Sjis("共有ソフト");
  std::filesystem::create_directory(cp932::ToPath(folder));
  WriteBytes(cp932::ToPath(folder) / "teldic.txt", "0311,a\n");
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(folder, destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

}  // namespace
