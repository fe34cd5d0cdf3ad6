// The words for the reasons as Windows codes them: Win32 codes, which the
// C runtime's mapping to std::errc does not always know.

#include "platform/forms/failure_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

constexpr DWORD kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED, not in MinGW's headers

using testing_support::Sjis;

TEST(ReasonWordsOfWindows, NameTheWin32Codes) {
  const struct {
    DWORD code;
    const char* words;
  } cases[] = {
      {ERROR_DISK_FULL, "ディスクの空き領域がありません"},
      {ERROR_ACCESS_DENIED, "アクセスが拒否されました"},
      {ERROR_WRITE_PROTECT, "読み取り専用のため書き込めません"},
      {ERROR_PATH_NOT_FOUND, "フォルダーが見つかりません"},
      {ERROR_IO_DEVICE, "入出力エラーが発生しました"},
      {kDiskQuotaExceeded, "ディスク容量の制限を超えています"},
      {ERROR_FILE_TOO_LARGE, "ファイルサイズの制限を超えています"},
      {ERROR_SHARING_VIOLATION, "他のプログラムが使用中です"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure_text::ReasonText({static_cast<int>(c.code), std::system_category()}), Sjis(c.words))
        << c.code;
  }
}

}  // namespace
