// The copy of the master phone book into the program folder, on real folders.

#include "ringdex/caller_id.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;

// 51 bytes in CP932 (10 digits, a comma, 19 two-byte characters, CR LF), against 8 for the
// "0311,a\r\n" most tests copy over it. A rewrite that did not cut the file to its new length
// would leave a tail of this line, and the whole-file comparisons would fail.
const std::string kOldPhoneBook = Sjis("0399999999,古い電話帳の長い行がまだここにあります\r\n");

// directory_iterator gives names in no fixed order, so the result is only fit for comparison with
// a list of one name, as the tests here do. The extra name of a leftover temporary file makes the
// lists differ.
std::vector<std::string> FileNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty master folder and
// the old phone book in the program folder. A test that needs a master phone book writes it
// itself.
class MasterCopy : public testing::Test {
 protected:
  MasterCopy() {
    std::filesystem::create_directory(master_);
    std::filesystem::create_directory(program_);
    WriteBytes(destination_, kOldPhoneBook);
  }

  // Declared first because the paths below are built from it; members are initialised in
  // declaration order, and destination_ depends on program_ in the same way.
  testing_support::TempDir dir_;
  std::filesystem::path master_ = dir_ / "master";
  std::filesystem::path program_ = dir_ / "program";
  std::filesystem::path destination_ = program_ / "teldic.txt";
  std::string master_text_ = master_.string();  // plain ASCII, so CP932 as it stands
};

struct LineBreakCase {
  // Also becomes the test's name suffix, so it has to be unique and made of letters and digits.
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

// CR LF counts as one break but LF CR as two: "d\n\re" becomes "d\r\n\r\ne", with an empty line
// between. The case with a NUL gives its length, 6, because a std::string made from the bare
// literal would end at the NUL, after two bytes.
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
  const std::filesystem::path japanese = dir_.path() / "マスタ電話帳";
  std::filesystem::create_directory(japanese);
  WriteBytes(japanese / "teldic.txt", "0311,a\n");
  // The folder is created under its UTF-8 name but passed as CP932, so the copy finds it only by
  // converting the text back.
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(dir_.path().string() + "/" + Sjis("マスタ電話帳"), destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

// The fixture leaves the master folder without a file, so there is nothing to set up.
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
  // ASSERT, because a copy that failed early would also leave just the one name, and the check
  // below would pass without testing anything.
  ASSERT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_EQ(FileNames(program_), std::vector<std::string>{"teldic.txt"});
}

TEST_F(MasterCopy, CreatesAMissingPhoneBook) {
  std::filesystem::remove(destination_);
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
}

TEST_F(MasterCopy, ProgramFolderAndPhoneBookRefusingWritesLeaveThePhoneBookWholeAndNoTemporaryFile) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  testing_support::MakeFolderAndItsFilesReadOnly(program_);
  EXPECT_FALSE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  // Permissions come back before the checks. The call before it is an EXPECT, which lets the test
  // go on after a failure; an ASSERT there would return with the folder still read-only.
  testing_support::MakeFolderAndItsFilesWritable(program_);
  EXPECT_EQ(ReadBytes(destination_), kOldPhoneBook);
  EXPECT_EQ(FileNames(program_), std::vector<std::string>{"teldic.txt"});
}

// An administrator made the program folder read-only but left the phone book
// writable: the copy rewrites it in place, shorter than before.
TEST_F(MasterCopy, ReadOnlyProgramFolderWithAWritablePhoneBookIsRewrittenInPlace) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  // On POSIX, creating or renaming a file needs write permission on the folder, while writing an
  // existing file needs only the file's own. So a temporary file is ruled out here, but rewriting
  // the phone book is not.
  testing_support::MakeFolderReadOnly(program_);
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  testing_support::MakeFolderWritable(program_);
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
  EXPECT_EQ(FileNames(program_), std::vector<std::string>{"teldic.txt"});
}

TEST_F(MasterCopy, ALinkToThePhoneBookStaysALinkAndTheFileItNamesIsReplaced) {
  const std::filesystem::path shared = dir_ / "shared.txt";
  WriteBytes(shared, kOldPhoneBook);
  // create_symlink fails when the name is taken, so the fixture's phone book has to go first.
  std::filesystem::remove(destination_);
  std::filesystem::create_symlink(shared, destination_);
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  // A rename onto the link's own path would put a plain file in its place and leave shared.txt
  // old; this check and the next catch both halves of that.
  EXPECT_TRUE(std::filesystem::is_symlink(destination_));
  EXPECT_EQ(ReadBytes(shared), "0311,a\r\n");
}

// The per-call refresh copies only when the copy would change something; the
// phone book left beside the program is always what a copy would leave.
class MasterCopyIfChanged : public MasterCopy {
 protected:
  using Result = calllog::MasterPhoneBookCopier::Result;

  // Every call goes through the same copier_, so what one refresh remembers decides whether the
  // next one copies.
  Result Refresh() { return copier_.CopyIfChanged(master_text_, destination_); }
  // The copy's identity: a copy made replaces the file, so it changes.
  std::uintmax_t CopyInode() const {
    struct stat st {};
    ::stat(destination_.c_str(), &st);
    return st.st_ino;
  }
  // Sets the time explicitly, since two writes in quick succession can get the same timestamp on a
  // file system with coarse times.
  void SetWritten(const std::filesystem::path& file, std::chrono::seconds ago) {
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - ago);
  }

  calllog::MasterPhoneBookCopier copier_;
};

TEST_F(MasterCopyIfChanged, CopiesOnceAndAgainOnlyWhenTheMasterOrTheCopyChanged) {
  const std::filesystem::path master = master_ / "teldic.txt";
  WriteBytes(master, "0311,a\n");
  SetWritten(master, std::chrono::seconds(100));
  ASSERT_EQ(Refresh(), Result::kCopied);
  const std::uintmax_t first = CopyInode();
  EXPECT_EQ(Refresh(), Result::kUpToDate);
  // The bytes would be the same after a needless second copy; the unchanged inode shows that none
  // was made.
  EXPECT_EQ(CopyInode(), first);
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");

  // The master edited to the same size: its time tells.
  WriteBytes(master, "0322,b\n");
  // Both masters are 7 bytes long, so only the time, moved from 100 to 50 seconds ago, sets them
  // apart.
  SetWritten(master, std::chrono::seconds(50));
  EXPECT_EQ(Refresh(), Result::kCopied);
  EXPECT_EQ(ReadBytes(destination_), "0322,b\r\n");
  EXPECT_EQ(Refresh(), Result::kUpToDate);

  // The copy changed by someone else: its size tells.
  WriteBytes(destination_, "edited by hand\r\n");
  // The edited copy has 16 bytes where the copier left 8.
  EXPECT_EQ(Refresh(), Result::kCopied);
  EXPECT_EQ(ReadBytes(destination_), "0322,b\r\n");

  // The copy removed.
  std::filesystem::remove(destination_);
  EXPECT_EQ(Refresh(), Result::kCopied);
  EXPECT_EQ(ReadBytes(destination_), "0322,b\r\n");

  // The master gone: nothing copied, the copy kept, and tried again next time.
  std::filesystem::remove(master);
  EXPECT_EQ(Refresh(), Result::kFailed);
  EXPECT_EQ(ReadBytes(destination_), "0322,b\r\n");
  WriteBytes(master, "0333,c\n");
  // The failure before must not be remembered as up to date, or the returned master would be
  // passed over.
  EXPECT_EQ(Refresh(), Result::kCopied);
  EXPECT_EQ(ReadBytes(destination_), "0333,c\r\n");
}

TEST_F(MasterCopyIfChanged, AnotherMasterFolderOrTheManualUpdateAlwaysCopies) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  ASSERT_EQ(Refresh(), Result::kCopied);
  const std::filesystem::path other = dir_ / "other";
  std::filesystem::create_directory(other);
  WriteBytes(other / "teldic.txt", "0311,a\n");
  // The other master holds the same bytes, so comparing contents alone would call the copy up to
  // date; a changed folder has to count by itself.
  EXPECT_EQ(copier_.CopyIfChanged(other.string(), destination_), Result::kCopied);
  const std::uintmax_t before = CopyInode();
  EXPECT_EQ(copier_.Copy(other.string(), destination_), Result::kCopied);
  // Copy runs with nothing changed since the last call, and the new inode proves that the file was
  // really replaced.
  EXPECT_NE(CopyInode(), before);
}

TEST(MasterPhoneBookPath, JoinsTheFolderAndTheFileNameOnce) {
  EXPECT_EQ(calllog::MasterPhoneBookPath("/srv/dic"), std::filesystem::path("/srv/dic/teldic.txt"));
  EXPECT_EQ(calllog::MasterPhoneBookPath("/srv/dic/"), std::filesystem::path("/srv/dic/teldic.txt"));
}

}  // namespace
