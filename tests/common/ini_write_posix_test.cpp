// Writing ringdex.ini, the Linux side: permissions and links of the file, and
// the in-place rewrite in a read-only folder.

#include "common/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(IniFileWriting, ReplacingTheFileKeepsItsPermissions) {
  TempDir dir;
  WriteBytes(dir / "ringdex.ini", "[S]\r\n");
  fs::permissions(dir / "ringdex.ini", fs::perms(0640));
  settings::IniFile(dir / "ringdex.ini").WriteString("S", "K", "v");
  EXPECT_EQ(fs::status(dir / "ringdex.ini").permissions() & fs::perms::all, fs::perms(0640));
}

TEST(IniFileWriting, ALinkToTheFileStaysALink) {
  TempDir dir;
  fs::create_directory(dir / "shared");
  WriteBytes(dir / "shared" / "ringdex.ini", "[S]\r\n");
  fs::create_symlink(dir / "shared" / "ringdex.ini", dir / "ringdex.ini");
  settings::IniFile(dir / "ringdex.ini").WriteString("S", "K", "v");
  EXPECT_TRUE(fs::is_symlink(dir / "ringdex.ini"));
  EXPECT_EQ(ReadBytes(dir / "shared" / "ringdex.ini"), "[S]\r\nK=v\r\n");
}

// The program folder made read-only by an administrator, ringdex.ini left
// writable: each write rewrites the file in place, unknown lines kept.
TEST(IniFileWriting, InAReadOnlyFolderAWritableFileIsRewrittenInPlace) {
  TempDir dir;
  WriteBytes(dir / "ringdex.ini", "; kept\r\n[POS]\r\nT=100000\r\nL=2\r\n");
  testing_support::MakeFolderReadOnly(dir.path());
  settings::IniFile ini(dir / "ringdex.ini");
  EXPECT_NO_THROW(ini.WriteInteger("POS", "T", 1));
  EXPECT_NO_THROW(ini.WriteInteger("DIC", "AUTOCPY", 0));
  testing_support::MakeFolderWritable(dir.path());
  EXPECT_EQ(ReadBytes(dir / "ringdex.ini"), "; kept\r\n[POS]\r\nT=1\r\nL=2\r\n[DIC]\r\nAUTOCPY=0\r\n");
  EXPECT_EQ(testing_support::FolderEntries(dir.path()), std::vector<std::string>{"ringdex.ini"});
}

}  // namespace
