// The program folder on Windows: the executable's own folder where the user
// may write there; otherwise a folder of the user's own under the local
// application data folder. (Wine, run as root, grants every write, so the
// refused folder itself is checked on Linux only.)

#include "common/ini_file.h"
#include "common/settings_folder.h"
#include "platform/file_entry.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(ProgramFolder, IsTheExecutablesFolderWhereTheUserMayWriteAndNoOtherFolderIsMade) {
  TempDir root;
  const fs::path program = root / "program";
  fs::create_directory(program);
  EXPECT_EQ(settings::ProgramDir(program), program);
  // The write probe leaves nothing behind.
  EXPECT_TRUE(fs::is_empty(program));
}

// Explorer and the shell hand a program its folder as they spell it.
TEST(ProgramFolder, IsTheSameFolderWhateverTheLetterCase) {
  TempDir root;
  fs::create_directory(root / "Yobelo");
  EXPECT_TRUE(file_entry::SameEntry(root / "Yobelo", root / "YOBELO"));
  EXPECT_EQ(settings::DataDir(root / "yobelo", root / "Yobelo", root / "user"), root / "user");
}

}  // namespace
