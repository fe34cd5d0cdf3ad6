// The copy of the master phone book into the program folder, on real folders.

#include "master_copy_fixture.h"
#include "ringdex/caller_id.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;
using testing_support::FolderEntries;
using master_copy_test::kOldPhoneBook;
using master_copy_test::MasterCopy;

// On Linux a read-only program folder with a read-only phone book, on
// Windows a phone book another program holds: the old phone book stays
// whole, no temporary file is left, and once let go the next copy goes
// through.
TEST_F(MasterCopy, PhoneBookWhoseWritesAreRefusedStaysWholeAndNoTemporaryFileIsLeft) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  {
    const testing_support::WritesRefused refused(destination_);
    EXPECT_FALSE(calllog::CopyMasterPhoneBook(master_text_, destination_)) << testing_support::WritesRefused::Cause();
  }
  EXPECT_EQ(ReadBytes(destination_), kOldPhoneBook);
  EXPECT_EQ(FolderEntries(program_), std::vector<std::string>{"teldic.txt"});
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

struct LineBreakCase {
  const char* name;
  std::string master;
  std::string expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const LineBreakCase& c, std::ostream* os) { *os << c.name; }

class MasterCopyLineBreaks : public MasterCopy, public testing::WithParamInterface<LineBreakCase> {};

TEST_P(MasterCopyLineBreaks, ReplacesThePhoneBookWithEveryBreakMadeCrLf) {
  WriteBytes(master_ / "teldic.txt", GetParam().master);
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_EQ(ReadBytes(destination_), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MasterCopyLineBreaks,
    testing::ValuesIn(std::vector<LineBreakCase>{
        {"LineFeeds", Sjis("0311,山田\n0322,佐藤\n"), Sjis("0311,山田\r\n0322,佐藤\r\n")},
        {"LoneCarriageReturns", "0311,a\r0322,b\r", "0311,a\r\n0322,b\r\n"},
        {"CrLfStaysAsItIs", "0311,a\r\n0322,b\r\n", "0311,a\r\n0322,b\r\n"},
        {"MixedBreaksAndEmptyLines", "a\n\nb\r\rc\r\n\r\nd\n\re", "a\r\n\r\nb\r\n\r\nc\r\n\r\nd\r\n\r\ne"},
        {"LastLineWithoutABreakStaysSo", "0311,a\n0322,b", "0311,a\r\n0322,b"},
        {"OtherBytesPassUnchanged", std::string("a\x1A\0b\tc", 6) + "\n", std::string("a\x1A\0b\tc", 6) + "\r\n"},
        {"EmptyMasterGivesAnEmptyPhoneBook", "", ""},
    }),
    [](const testing::TestParamInfo<LineBreakCase>& info) { return std::string(info.param.name); });

TEST_F(MasterCopy, FolderTextEndingInASlashStillWorks) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_ + "/", destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

TEST_F(MasterCopy, JapaneseFolderNameIsFound) {
  const std::filesystem::path japanese = dir_.path() / std::filesystem::path(u8"マスタ電話帳");  // UTF-8 on every system
  std::filesystem::create_directory(japanese);
  WriteBytes(japanese / "teldic.txt", "0311,a\n");
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(dir_.path().string() + "/" + Sjis("マスタ電話帳"), destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

TEST_F(MasterCopy, MissingMasterLeavesThePhoneBookUnchanged) {
  EXPECT_FALSE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_EQ(ReadBytes(destination_), kOldPhoneBook);
}

TEST_F(MasterCopy, EmptyMasterFolderTextCopiesNothing) {
  // Not even the current folder's phone book, which the bare name would find.
  testing_support::CurrentDirGuard cwd(master_);
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  EXPECT_FALSE(calllog::CopyMasterPhoneBook("", destination_));
  EXPECT_EQ(ReadBytes(destination_), kOldPhoneBook);
}

TEST_F(MasterCopy, ReplaceLeavesNoTemporaryFileBehind) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  ASSERT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_EQ(FolderEntries(program_), std::vector<std::string>{"teldic.txt"});
}

TEST_F(MasterCopy, CreatesAMissingPhoneBook) {
  std::filesystem::remove(destination_);
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

// The per-call refresh tries at every datagram: a copy that fails is in
// the log with its reason once, and again only after a copy was made.
TEST_F(MasterCopy, ThatFailsIsLoggedWithItsReasonOnceUntilACopyIsMade) {
  calllog::MasterPhoneBookCopier copier;
  const auto copy = [&] {
    testing::internal::CaptureStderr();
    const calllog::MasterPhoneBookCopier::Result result = copier.CopyIfChanged(master_text_, destination_);
    return std::pair(result, testing::internal::GetCapturedStderr());
  };
  const std::string missing = "Master phone book not copied: cannot read " + (master_ / "teldic.txt").string() + ": ";

  const auto [first, first_log] = copy();
  EXPECT_EQ(first, calllog::MasterPhoneBookCopier::Result::kFailed);
  EXPECT_TRUE(first_log.starts_with(missing)) << first_log;
  EXPECT_EQ(std::count(first_log.begin(), first_log.end(), '\n'), 1) << first_log;
  const auto [second, second_log] = copy();
  EXPECT_EQ(second, calllog::MasterPhoneBookCopier::Result::kFailed);
  EXPECT_EQ(second_log, "");

  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  const auto [made, made_log] = copy();
  EXPECT_EQ(made, calllog::MasterPhoneBookCopier::Result::kCopied);
  EXPECT_EQ(made_log, "");
  std::filesystem::remove(master_ / "teldic.txt");
  const auto [again, again_log] = copy();
  EXPECT_EQ(again, calllog::MasterPhoneBookCopier::Result::kFailed);
  EXPECT_TRUE(again_log.starts_with(missing)) << again_log;
}

TEST(MasterPhoneBookPath, JoinsTheFolderAndTheFileNameOnce) {
  EXPECT_EQ(calllog::MasterPhoneBookPath("/srv/dic"), std::filesystem::path("/srv/dic/teldic.txt"));
  EXPECT_EQ(calllog::MasterPhoneBookPath("/srv/dic/"), std::filesystem::path("/srv/dic/teldic.txt"));
}

}  // namespace
