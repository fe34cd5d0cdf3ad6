// A replace begun long before its finish on Linux: the finish goes by the
// name as it is then, its link, its file and that file's mode, and by the
// folder as it is then.

#include "platform/atomic_file.h"
#include "support/file_identity.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 07777;
}

struct Change {
  const char* name;
  std::function<void(const fs::path& dir)> before_begin;
  std::function<void(const fs::path& dir)> between;
  std::optional<mode_t> mode_after;  // none: the mode any new file gets
};

// What the system gives a file made anew with 0666, as the replace makes one.
mode_t ModeOfANewFile(const fs::path& dir) {
  const fs::path probe = dir / "probe";
  WriteBytes(probe, "");
  const mode_t mode = ModeOf(probe);
  fs::remove(probe);
  return mode;
}

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class BegunThenChanged : public ::testing::TestWithParam<Change> {};

TEST_P(BegunThenChanged, FinishesAsAReplaceBegunAfterTheChangeWould) {
  const Change& c = GetParam();
  const testing_support::TempDir dir;
  const fs::path target = dir / "history.txt";
  const mode_t mode_after = c.mode_after.value_or(ModeOfANewFile(dir.path()));
  c.before_begin(dir.path());
  atomic_file::BegunReplace begun(target);
  c.between(dir.path());

  ASSERT_EQ(begun.Finish("new line\r\n"), std::error_code());
  EXPECT_EQ(ReadBytes(target), "new line\r\n");
  EXPECT_EQ(ModeOf(target), mode_after) << std::oct << "0" << ModeOf(target) << " for 0" << mode_after;
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"}) << "a temporary file was left";
}

void Nothing(const fs::path&) {}

void FileWithMode(const fs::path& dir, mode_t mode) {
  WriteBytes(dir / "history.txt", "old\r\n");
  ASSERT_EQ(::chmod((dir / "history.txt").c_str(), mode), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BegunThenChanged,
    ::testing::Values(
        Change{"ModeNarrowedMeanwhile", [](const fs::path& d) { FileWithMode(d, 0644); },
               [](const fs::path& d) { ASSERT_EQ(::chmod((d / "history.txt").c_str(), 0600), 0); }, 0600},
        Change{"FileMadeMeanwhile", Nothing, [](const fs::path& d) { FileWithMode(d, 0640); }, 0640},
        Change{"FileRemovedMeanwhile", [](const fs::path& d) { FileWithMode(d, 0600); },
               [](const fs::path& d) { fs::remove(d / "history.txt"); }, 0600}),
    [](const auto& info) { return std::string(info.param.name); });

// A symbolic link pointed elsewhere meanwhile: the file it names now is the
// one replaced, and the link stays.
TEST(BegunReplaceThroughALink, WritesTheFileTheLinkNamesAtTheFinish) {
  const testing_support::TempDir dir;
  WriteBytes(dir / "a.txt", "a\r\n");
  WriteBytes(dir / "b.txt", "b\r\n");
  fs::create_symlink("a.txt", dir / "history.txt");
  atomic_file::BegunReplace begun(dir / "history.txt");
  fs::remove(dir / "history.txt");
  fs::create_symlink("b.txt", dir / "history.txt");

  ASSERT_EQ(begun.Finish("new line\r\n"), std::error_code());
  EXPECT_EQ(ReadBytes(dir / "a.txt"), "a\r\n");
  EXPECT_EQ(ReadBytes(dir / "b.txt"), "new line\r\n");
  EXPECT_TRUE(fs::is_symlink(dir / "history.txt"));
  EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"a.txt", "b.txt", "history.txt"}));
}

// Begun in a folder that took no new file, finished once it takes them
// again: the finish replaces the file atomically (a new file under the name)
// rather than rewriting it in place.
TEST(BegunReplaceInAClosedFolder, FinishedOnceTheFolderIsOpenAgainReplacesTheFileWhole) {
  const testing_support::TempDir dir;
  const fs::path target = dir / "history.txt";
  WriteBytes(target, "old\r\n");
  const std::uint64_t before = testing_support::FileIdentity(target);
  std::optional<atomic_file::BegunReplace> begun;
  {
    testing_support::MakeFolderAndItsFilesReadOnly(dir.path());
    begun.emplace(target);
    testing_support::MakeFolderAndItsFilesWritable(dir.path());
  }
  ASSERT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"}) << "a file was made in it";

  ASSERT_EQ(begun->Finish("new line\r\n"), std::error_code());
  EXPECT_EQ(ReadBytes(target), "new line\r\n");
  EXPECT_NE(testing_support::FileIdentity(target), before) << "rewritten in place";
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
}

// Begun while the folder took new files, finished once it takes none: the
// file is rewritten in place, as a replace in such a folder does. The begun
// temporary file cannot go while the folder is closed; the next start's
// clean-up removes it.
TEST(BegunReplaceInAClosedFolder, BegunBeforeTheFolderClosedRewritesTheFileInPlace) {
  const testing_support::TempDir dir;
  const fs::path target = dir / "history.txt";
  WriteBytes(target, "old\r\n");
  const std::uint64_t before = testing_support::FileIdentity(target);
  atomic_file::BegunReplace begun(target);
  std::error_code error;
  {
    testing_support::MakeFolderReadOnly(dir.path());
    error = begun.Finish("new line\r\n");
    testing_support::MakeFolderWritable(dir.path());
  }
  ASSERT_EQ(error, std::error_code()) << error.message();
  EXPECT_EQ(ReadBytes(target), "new line\r\n");
  EXPECT_EQ(testing_support::FileIdentity(target), before) << "not the file itself";
  EXPECT_EQ(atomic_file::RemoveLeftovers(target), 1);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"history.txt"});
}

}  // namespace
