// The replace on Linux keeps the mode of the file it replaces, whatever the
// process's file mode mask, and makes a new file the user's alone.

#include "platform/atomic_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ModeCase {
  const char* name;
  mode_t mask;                   // the process's file mode mask during the replace
  std::optional<mode_t> before;  // the replaced file's mode; none: a new file
  bool through_a_link;           // history.txt is a symbolic link to the file
  mode_t after;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ReplaceMode : public ::testing::TestWithParam<ModeCase> {};

// Sets the file mode mask for the lifetime of the object.
class MaskGuard {
 public:
  explicit MaskGuard(mode_t mask) : previous_(::umask(mask)) {}
  ~MaskGuard() { ::umask(previous_); }
  MaskGuard(const MaskGuard&) = delete;
  MaskGuard& operator=(const MaskGuard&) = delete;

 private:
  mode_t previous_;
};

mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 07777;
}

TEST_P(ReplaceMode, KeepsTheReplacedFilesModeAndMakesANewFileTheUsersAlone) {
  const ModeCase& c = GetParam();
  const testing_support::TempDir dir;
  const fs::path name = dir / "history.txt";
  const fs::path file = c.through_a_link ? dir / "calls.txt" : name;
  if (c.before) {
    testing_support::WriteBytes(file, "old\r\n");
    ASSERT_EQ(::chmod(file.c_str(), *c.before), 0);
    ASSERT_EQ(ModeOf(file), *c.before) << "the system refused the mode to start from";
  }
  if (c.through_a_link) fs::create_symlink("calls.txt", name);

  std::error_code ec;
  {
    const MaskGuard mask(c.mask);
    ec = atomic_file::Replace(name, "new line\r\n");
  }

  ASSERT_FALSE(ec) << ec.message();
  EXPECT_EQ(testing_support::ReadBytes(file), "new line\r\n");
  EXPECT_EQ(fs::is_symlink(name), c.through_a_link);
  EXPECT_EQ(ModeOf(file), c.after) << std::oct << "0" << ModeOf(file) << " for 0" << c.after;
  const std::vector<std::string> expected =
      c.through_a_link ? std::vector<std::string>{"calls.txt", "history.txt"} : std::vector<std::string>{"history.txt"};
  EXPECT_EQ(testing_support::FolderEntries(dir.path()), expected) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReplaceMode,
    ::testing::Values(ModeCase{"NewFileUnderMask022", 022, std::nullopt, false, 0600},
                      ModeCase{"NewFileUnderMask000", 0, std::nullopt, false, 0600},
                      ModeCase{"NewFileUnderMask077", 077, std::nullopt, false, 0600},
                      ModeCase{"Kept0644UnderMask022", 022, 0644, false, 0644},
                      ModeCase{"Kept0600UnderMask022", 022, 0600, false, 0600},
                      ModeCase{"Kept0640UnderMask077", 077, 0640, false, 0640},
                      ModeCase{"Kept0666UnderMask022", 022, 0666, false, 0666},
                      ModeCase{"KeptReadOnly0444", 022, 0444, false, 0444},
                      ModeCase{"KeptSetUserId04755", 022, 04755, false, 04755},
                      ModeCase{"KeptThroughALink0640UnderMask077", 077, 0640, true, 0640}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
