// CP932 texts as paths on Windows: every path goes to the system in UTF-16,
// so a Japanese folder name works whatever code page the PC uses.

#include "platform/cp932.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TEST(Cp932, PathsAreNamedInUtf16OnThisSystem) {
  EXPECT_EQ(cp932::ToPath("\\\\nas\\\x93\x64\x98\x62\x92\xA0").native(), L"\\\\nas\\\u96FB\u8A71\u5E33");
  // 事務所, then a Hangul letter and a character beyond the BMP without a CP932 form.
  EXPECT_EQ(cp932::FromPath(std::filesystem::path(L"C:\\\u4E8B\u52D9\u6240\\\uD55C\\\U0001F600")),
            "C:\\\x8E\x96\x96\xB1\x8F\x8A\\?\\?");
}

TEST(Cp932, AJapaneseFolderNameIsTheSameFolderForTheSystem) {
  testing_support::TempDir dir;
  // 電話帳 and ソ (second byte '\'), made through the path, seen by the system.
  const std::string folder = "\x93\x64\x98\x62\x92\xA0\x83\x5C";
  std::filesystem::create_directory(dir.path() / cp932::ToPath(folder));
  const std::wstring expected = dir.path().native() + L"\\\u96FB\u8A71\u5E33\u30BD";
  const DWORD attributes = ::GetFileAttributesW(expected.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(cp932::FromPath(dir.path() / cp932::ToPath(folder)), cp932::FromPath(dir.path()) + "\\" + folder);
}

}  // namespace
