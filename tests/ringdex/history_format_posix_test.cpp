// The history file on Linux: a symbolic link in its place.

#include "ringdex/history.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Loads and saves through a relative symbolic link and checks that the new bytes land in the file
// it points to.
TEST(HistoryFile, SymbolicLinkIsWrittenThroughAndStaysALink) {
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir / "shared");
  WriteBytes(dir / "shared" / "calls.txt", "old\r\n");
  std::filesystem::create_symlink("shared/calls.txt", dir / "history.txt");

  calllog::HistoryFile history(dir / "history.txt");
  LineList lines;
  history.Load(lines);
  lines.Insert(0, "new");
  history.Save(lines);

  // A save that renamed a new file over this name would have replaced the link with a plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "history.txt"));
  EXPECT_EQ(ReadBytes(dir / "shared" / "calls.txt"), "new\r\nold\r\n");
  EXPECT_EQ(testing_support::FolderEntries(dir / "shared"), std::vector<std::string>{"calls.txt"});
}

}  // namespace
