// Writing ringdex.ini, the Windows side: a replaced file keeps its
// attributes, and a Japanese folder name reaches the system whole.

#include "common/ini_file.h"
#include "platform/cp932.h"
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
