/*
 * Checks that a folder made read-only refuses a new file with std::runtime_error until it is made
 * writable again.
 */
#include "support/temp_dir.h"
#include <gtest/gtest.h>
#include <unistd.h>

TEST(ReadOnlyFolder, RefusesNewFilesEvenForRoot) {
  testing_support::TempDir dir;
  testing_support::MakeFolderReadOnly(dir.path());
  EXPECT_THROW(testing_support::WriteBytes(dir / "x", "a"), std::runtime_error);
  testing_support::MakeFolderWritable(dir.path());
  EXPECT_NO_THROW(testing_support::WriteBytes(dir / "x", "a"));
}
