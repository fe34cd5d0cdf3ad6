// The orderly end on Linux, where an administrator can make a folder refuse
// new files but leave the files in it writable. (Windows has such folders
// too, but Wine, run as root in CI, does not enforce them.)

#include "logger_fixture.h"

#include "common/ini_file.h"
#include "ringdex/texts.h"

using logger_testing::HistoryLines;
using logger_testing::OrderlyEnd;

namespace {

// As on an office PC where the administrator made the program folder and the
// working folder read-only but left the files in them writable.
TEST_F(OrderlyEnd, ReadOnlyFoldersWithWritableFilesStillSaveEverythingAndEnd) {
  TForm1& form = StartWithOneCall();
  testing_support::MakeFolderReadOnly(work_dir_.path());
  testing_support::MakeFolderReadOnly(program_dir_.path());
  form.N7->Click();  // off

  form.N13->Click();

  testing_support::MakeFolderWritable(work_dir_.path());
  testing_support::MakeFolderWritable(program_dir_.path());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(end_requests_, 1);
  EXPECT_TRUE(HistoryLines(HistoryFile()).at(0).ends_with(texts::kStopMarker));
  EXPECT_EQ(settings::IniFile(SettingsPath()).ReadInteger("DIC", "AUTOCPY", -1), 0);
}

}  // namespace
