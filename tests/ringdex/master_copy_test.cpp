// The copy of the master phone book into the program folder, on real folders.

#include "master_copy_fixture.h"
#include "ringdex/caller_id.h"
#include "support/refused_write.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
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

// Another PC saves the master while it is read: the copier's hook runs
// between its read and its second look at the master.
class SavedWhileRead : public calllog::MasterPhoneBookCopier {
 public:
  explicit SavedWhileRead(std::function<void()> save) : save_(std::move(save)) {}
  int reads = 0;

 protected:
  void MasterRead() override {
    if (reads++ == 0) save_();  // the first read only: the save is then over
  }

 private:
  std::function<void()> save_;
};

struct SaveCase {
  const char* name;
  std::string saved;       // the master once saved
  bool same_size_and_time;  // saved to the same size, its time set anew
  std::string copied;      // the copy the next chance makes
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class MasterSavedWhileRead : public MasterCopy, public testing::WithParamInterface<SaveCase> {};

const std::string kMasterBeingSaved = Sjis("0311,山田\n0322,佐藤商");  // cut in its last entry

// The copy read the cut master: it is not put in place, and the next chance
// copies the master as it is by then, for the per-call refresh and the
// manual update alike.
TEST_P(MasterSavedWhileRead, IsNotCopiedAndTheNextChanceCopiesTheWholeMaster) {
  using Result = calllog::MasterPhoneBookCopier::Result;
  const SaveCase& c = GetParam();
  const std::filesystem::path master = master_ / "teldic.txt";
  for (const bool per_call : {true, false}) {
    SCOPED_TRACE(per_call ? "the per-call refresh" : "the manual update");
    WriteBytes(master, kMasterBeingSaved);
    const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(master, an_hour_ago);
    WriteBytes(destination_, kOldPhoneBook);
    SavedWhileRead copier([&] {
      WriteBytes(master, c.saved);
      // Saved within the same tick of the file system's clock: only the size
      // shows the change, or, at the same size, a time that moved on.
      std::filesystem::last_write_time(master, c.same_size_and_time ? an_hour_ago + std::chrono::seconds(2) : an_hour_ago);
    });
    const auto copy = [&] {
      return per_call ? copier.CopyIfChanged(master_text_, destination_) : copier.Copy(master_text_, destination_);
    };

    EXPECT_EQ(copy(), Result::kFailed);
    EXPECT_EQ(ReadBytes(destination_), kOldPhoneBook);
    EXPECT_EQ(FolderEntries(program_), std::vector<std::string>{"teldic.txt"}) << "a temporary file was left";

    EXPECT_EQ(copy(), Result::kCopied);
    EXPECT_EQ(ReadBytes(destination_), c.copied);
    EXPECT_EQ(copier.reads, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, MasterSavedWhileRead,
    testing::ValuesIn(std::vector<SaveCase>{
        {"RestOfTheEntryWritten", Sjis("0311,山田\n0322,佐藤商店\n"), false, Sjis("0311,山田\r\n0322,佐藤商店\r\n")},
        {"RewrittenShorter", Sjis("0311,山田\n"), false, Sjis("0311,山田\r\n")},
        {"RewrittenToTheSameSize", Sjis("0399,山田\n0322,佐藤商"), true, Sjis("0399,山田\r\n0322,佐藤商")},
    }),
    [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST(MasterPhoneBookPath, JoinsTheFolderAndTheFileNameOnce) {
  EXPECT_EQ(calllog::MasterPhoneBookPath("/srv/dic"), std::filesystem::path("/srv/dic/teldic.txt"));
  EXPECT_EQ(calllog::MasterPhoneBookPath("/srv/dic/"), std::filesystem::path("/srv/dic/teldic.txt"));
}

}  // namespace
