// The temporary files that a write killed before its rename leaves are
// removed when the history is loaded, however the history's name is given:
// the bare name the program uses (in the current folder) or a relative path.

#include "ringdex/history.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::FolderEntries;
using testing_support::WriteBytes;

struct NameCase {
  const char* name;
  const char* history_name;  // as the program is given it, from the current folder
  const char* folder;        // where the history lies, below the current folder
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class HistoryLeftoversByName : public testing::TestWithParam<NameCase> {
 protected:
  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard in_dir_{dir_.path()};
};

TEST_P(HistoryLeftoversByName, AreRemovedBesideTheHistoryAndOnlyThere) {
  const fs::path folder = dir_ / GetParam().folder;
  fs::create_directories(folder);
  WriteBytes(folder / "history.txt", "line\r\n");
  WriteBytes(folder / ".history.txt.Ab12Cd", std::string(5000, 'x'));
  WriteBytes(folder / ".history.txt.zz99ZZ", "");
  WriteBytes(folder / ".teldic.txt.Ab12Cd", "kept");
  fs::create_directory(dir_ / "elsewhere");
  WriteBytes(dir_ / "elsewhere" / ".history.txt.Ab12Cd", "kept");

  calllog::HistoryFile history = GetParam().history_name == nullptr ? calllog::HistoryFile()
                                                                     : calllog::HistoryFile(GetParam().history_name);
  LineList lines;
  history.Load(lines);

  EXPECT_EQ(lines.Lines(), std::vector<std::string>{"line"});
  std::vector<std::string> files;  // the folder's own files; "elsewhere" may be one of its folders
  for (const std::string& entry : FolderEntries(folder)) {
    if (fs::is_regular_file(folder / entry)) files.push_back(entry);
  }
  EXPECT_EQ(files, (std::vector<std::string>{".teldic.txt.Ab12Cd", "history.txt"}));
  EXPECT_EQ(FolderEntries(dir_ / "elsewhere"), std::vector<std::string>{".history.txt.Ab12Cd"});
}

INSTANTIATE_TEST_SUITE_P(Names, HistoryLeftoversByName,
                         testing::Values(NameCase{"TheProgramsOwnName", nullptr, "."},
                                         NameCase{"BareName", "history.txt", "."},
                                         NameCase{"RelativePath", "data/history.txt", "data"}),
                         [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace
