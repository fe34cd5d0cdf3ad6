// The program folder: the executable's own folder, whatever the current one.

#include "platform/program_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramFolder, IsTheExecutablesFolderWhateverTheCurrentFolder) {
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard elsewhere(dir.path());
  EXPECT_TRUE(program_folder::ExecutableDir().is_absolute());
  EXPECT_EQ(std::filesystem::weakly_canonical(program_folder::ExecutableDir()),
            std::filesystem::weakly_canonical(SYSTEM_TESTS_BINARY_DIR));
}

}  // namespace
