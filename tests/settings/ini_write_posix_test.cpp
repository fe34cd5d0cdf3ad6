// Writing ringdex.ini, the Linux side: permissions and links of the file, the
// in-place rewrite in a read-only folder, and writes that a folder or file
// without write permission refuses.

#include "common/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A write that cannot be carried out: the exact message, the keys written
// before it still there, the file as it was, and no temporary file left.
struct FailureCase {
  const char* name;
  std::function<void(const fs::path& dir)> refuse;
  std::function<void(const fs::path& dir)> allow;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailingWrite : public testing::TestWithParam<FailureCase> {};

TEST_P(FailingWrite, ThrowsWithTheFullPathAndKeepsTheFile) {
  TempDir dir;
  const fs::path file = dir / "ringdex.ini";
  settings::IniFile ini(file);
  ini.WriteString("SYSTEM", "DETECT", "InComing Call from");
  const std::string written = ReadBytes(file);

  GetParam().refuse(dir.path());
  try {
    ini.WriteInteger("SYSTEM", "SERVERPORT", 514);
    FAIL() << "the write went through";
  } catch (const settings::WriteError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + Sjis(" に書き込めません"));
  }
  GetParam().allow(dir.path());

  EXPECT_EQ(ReadBytes(file), written);
  EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", ""), "InComing Call from");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    IniFile, FailingWrite,
    testing::Values(
        FailureCase{"InAReadOnlyFolderHoldingAReadOnlyFile",
                    testing_support::MakeFolderAndItsFilesReadOnly,
                    testing_support::MakeFolderAndItsFilesWritable},
        FailureCase{"ToAReadOnlyFile",
                    [](const fs::path& d) { fs::permissions(d / "ringdex.ini", fs::perms(0444)); },
                    [](const fs::path& d) { fs::permissions(d / "ringdex.ini", fs::perms(0644)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileWriting, TheMessageNamesARelativeFileByItsFullPathInCp932) {
  TempDir dir;
  const fs::path folder = dir / "設定";  // the source is UTF-8, like the file system
  fs::create_directory(folder);
  testing_support::CurrentDirGuard here(folder);
  settings::IniFile ini("ringdex.ini");
  testing_support::MakeFolderReadOnly(folder);
  try {
    ini.WriteString("SYSTEM", "DETECT", "x");
    FAIL() << "the write went through";
  } catch (const settings::WriteError& e) {
    EXPECT_EQ(std::string(e.what()),
              dir.path().string() + "/" + Sjis("設定") + "/ringdex.ini" + Sjis(" に書き込めません"));
  }
}

}  // namespace
