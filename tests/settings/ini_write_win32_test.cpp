// Writing ringdex.ini, the Windows side: writes refused by the file's
// read-only attribute or by another program holding the file, and a
// Japanese folder name in the message.

#include "common/ini_file.h"
#include "platform/cp932.h"
#include "support/held_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::TempDir;

// A write that cannot be carried out: the exact message, the keys written
// before it still there, the file as it was, and no temporary file left.
struct FailureCase {
  const char* name;
  // Refuses writes to the file until the returned object goes.
  std::function<std::shared_ptr<void>(const fs::path& file)> refuse;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailingWrite : public testing::TestWithParam<FailureCase> {};

TEST_P(FailingWrite, ThrowsWithTheFullPathAndKeepsTheFile) {
  TempDir dir;
  const fs::path file = dir / "ringdex.ini";
  settings::IniFile ini(file);
  ini.WriteString("SYSTEM", "DETECT", "InComing Call from");
  const std::string written = ReadBytes(file);
  {
    const std::shared_ptr<void> refusal = GetParam().refuse(file);
    try {
      ini.WriteInteger("SYSTEM", "SERVERPORT", 514);
      FAIL() << "the write went through";
    } catch (const settings::WriteError& e) {
      EXPECT_EQ(std::string(e.what()), cp932::FromPath(file) + Sjis(" に書き込めません"));
    }
    // Readers still see the old file meanwhile.
    EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", ""), "InComing Call from");
  }
  EXPECT_EQ(ReadBytes(file), written);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    IniFile, FailingWrite,
    testing::Values(
        FailureCase{"ToAFileWithTheReadOnlyAttribute",
                    [](const fs::path& file) {
                      ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
                      return std::shared_ptr<void>(nullptr, [file](void*) {
                        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                      });
                    }},
        FailureCase{"ToAFileAnotherProgramHolds",
                    [](const fs::path& file) {
                      return std::static_pointer_cast<void>(
                          std::make_shared<testing_support::HeldFile>(file));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The Windows form of a replaced file keeping its permissions: it keeps its
// attributes (here hidden, as a tidy administrator may leave it).
TEST(IniFileWriting, ReplacingTheFileKeepsItsAttributes) {
  TempDir dir;
  const fs::path file = dir / "ringdex.ini";
  testing_support::WriteBytes(file, "[S]\r\n");
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  settings::IniFile(file).WriteString("S", "K", "v");
  EXPECT_EQ(ReadBytes(file), "[S]\r\nK=v\r\n");
  EXPECT_TRUE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(IniFileWriting, TheMessageNamesARelativeFileByItsFullPathInCp932) {
  TempDir dir;
  const std::string folder = Sjis("設定");
  fs::create_directory(dir.path() / cp932::ToPath(folder));
  testing_support::CurrentDirGuard here(dir.path() / cp932::ToPath(folder));
  settings::IniFile ini("ringdex.ini");
  ini.WriteString("SYSTEM", "DETECT", "x");
  testing_support::HeldFile held(dir.path() / cp932::ToPath(folder) / "ringdex.ini");
  try {
    ini.WriteString("SYSTEM", "DETECT", "y");
    FAIL() << "the write went through";
  } catch (const settings::WriteError& e) {
    EXPECT_EQ(std::string(e.what()),
              cp932::FromPath(dir.path()) + "\\" + folder + "\\ringdex.ini" + Sjis(" に書き込めません"));
  }
}

TEST(IniFileWriting, AJapaneseFolderNameIsWrittenAndReadThroughItsUtf16Form) {
  TempDir dir;
  // ソ ends in the byte of '\': a narrow API would cut the name there.
  const std::string folder = Sjis("ソフト設定");
  fs::create_directory(dir.path() / cp932::ToPath(folder));
  const fs::path file = dir.path() / cp932::ToPath(folder) / "ringdex.ini";
  settings::IniFile ini(file);
  ini.WriteString("DIC", "DIR", folder);
  EXPECT_EQ(ini.ReadString("DIC", "DIR", ""), folder);
  const std::wstring wide = dir.path().native() + L"\\\u30BD\u30D5\u30C8\u8A2D\u5B9A\\ringdex.ini";
  EXPECT_NE(::GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
