// The master phone book copy on Linux: a program folder that refuses new
// files only, a link in place of the phone book, and the per-call refresh
// set apart from a copy by the copy's inode. (A folder and phone book that
// refuse writes are the shared test's refused write.)

#include "master_copy_fixture.h"
#include "ringdex/caller_id.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>

namespace {

using testing_support::FolderEntries;
using master_copy_test::kOldPhoneBook;
using master_copy_test::MasterCopy;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// An administrator made the program folder read-only but left the phone book
// writable: the copy rewrites it in place, shorter than before.
TEST_F(MasterCopy, ReadOnlyProgramFolderWithAWritablePhoneBookIsRewrittenInPlace) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  testing_support::MakeFolderReadOnly(program_);
  EXPECT_TRUE(calllog::CopyMasterPhoneBook(master_text_, destination_));
  testing_support::MakeFolderWritable(program_);
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");
  EXPECT_EQ(FolderEntries(program_), std::vector<std::string>{"teldic.txt"});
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

// The per-call refresh copies only when the copy would change something; the
// phone book left beside the program is always what a copy would leave.
class MasterCopyIfChanged : public MasterCopy {
 protected:
  using Result = calllog::MasterPhoneBookCopier::Result;

  Result Refresh() { return copier_.CopyIfChanged(master_text_, destination_); }
  // The copy's identity: a copy made replaces the file, so it changes.
  std::uintmax_t CopyInode() const {
    struct stat st {};
    ::stat(destination_.c_str(), &st);
    return st.st_ino;
  }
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
  EXPECT_EQ(CopyInode(), first);
  EXPECT_EQ(ReadBytes(destination_), "0311,a\r\n");

  // The master edited to the same size: its time shows it.
  WriteBytes(master, "0322,b\n");
  SetWritten(master, std::chrono::seconds(50));
  EXPECT_EQ(Refresh(), Result::kCopied);
  EXPECT_EQ(ReadBytes(destination_), "0322,b\r\n");
  EXPECT_EQ(Refresh(), Result::kUpToDate);

  // The copy changed by someone else: its size shows it.
  WriteBytes(destination_, "edited by hand\r\n");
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
  EXPECT_EQ(Refresh(), Result::kCopied);
  EXPECT_EQ(ReadBytes(destination_), "0333,c\r\n");
}

TEST_F(MasterCopyIfChanged, AnotherMasterFolderOrTheManualUpdateAlwaysCopies) {
  WriteBytes(master_ / "teldic.txt", "0311,a\n");
  SetWritten(master_ / "teldic.txt", std::chrono::seconds(100));
  ASSERT_EQ(Refresh(), Result::kCopied);
  // Another master of the same size and time: only its folder shows it.
  const std::filesystem::path other = dir_ / "other";
  std::filesystem::create_directory(other);
  WriteBytes(other / "teldic.txt", "0322,b\n");
  std::filesystem::last_write_time(other / "teldic.txt", std::filesystem::last_write_time(master_ / "teldic.txt"));
  EXPECT_EQ(copier_.CopyIfChanged(other.string(), destination_), Result::kCopied);
  EXPECT_EQ(ReadBytes(destination_), "0322,b\r\n");
  const std::uintmax_t before = CopyInode();
  EXPECT_EQ(copier_.Copy(other.string(), destination_), Result::kCopied);
  EXPECT_NE(CopyInode(), before);
}


}  // namespace
