// The reasons of Windows: the Win32 codes of the system category, which the
// C runtime's own mapping does not always know, and real refusals.

#include "error_reason_support.h"
#include "platform/atomic_file.h"
#include "support/held_file.h"
#include "support/temp_dir.h"

#include <windows.h>

namespace {

constexpr DWORD kDiskQuotaExceeded = 1295;  // ERROR_DISK_QUOTA_EXCEEDED, not in MinGW's headers

using error_reason::Kind;
using error_reason_test::CaseName;
using error_reason_test::ErrorKinds;
using error_reason_test::KindCase;

// The system category makes the number a Win32 code; the same number in the generic category would
// be read as an errno value. The cast is needed because DWORD is unsigned and the braces refuse a
// narrowing conversion to the int that std::error_code holds.
std::error_code Win32(DWORD code) { return {static_cast<int>(code), std::system_category()}; }

// Several codes may share one kind, as a full disk is reported both as ERROR_DISK_FULL and as
// ERROR_HANDLE_DISK_FULL. Neighbouring codes may differ: 3, a path not found, is kFolderMissing,
// while 2, a file not found, stays kOther.
INSTANTIATE_TEST_SUITE_P(
    Win32, ErrorKinds,
    ::testing::Values(KindCase{"DiskFull", Win32(ERROR_DISK_FULL), Kind::kNoSpace},
                      KindCase{"HandleDiskFull", Win32(ERROR_HANDLE_DISK_FULL), Kind::kNoSpace},
                      KindCase{"AccessDenied", Win32(ERROR_ACCESS_DENIED), Kind::kAccessDenied},
                      KindCase{"NetworkAccessDenied", Win32(ERROR_NETWORK_ACCESS_DENIED), Kind::kAccessDenied},
                      KindCase{"WriteProtect", Win32(ERROR_WRITE_PROTECT), Kind::kReadOnly},
                      KindCase{"FileReadOnly", Win32(ERROR_FILE_READ_ONLY), Kind::kReadOnly},
                      KindCase{"PathNotFound", Win32(ERROR_PATH_NOT_FOUND), Kind::kFolderMissing},
                      KindCase{"InvalidDrive", Win32(ERROR_INVALID_DRIVE), Kind::kFolderMissing},
                      KindCase{"BadNetPath", Win32(ERROR_BAD_NETPATH), Kind::kFolderMissing},
                      KindCase{"Crc", Win32(ERROR_CRC), Kind::kIoError},
                      KindCase{"WriteFault", Win32(ERROR_WRITE_FAULT), Kind::kIoError},
                      KindCase{"IoDevice", Win32(ERROR_IO_DEVICE), Kind::kIoError},
                      KindCase{"Quota", Win32(kDiskQuotaExceeded), Kind::kQuota},
                      KindCase{"TooLarge", Win32(ERROR_FILE_TOO_LARGE), Kind::kFileTooLarge},
                      KindCase{"Sharing", Win32(ERROR_SHARING_VIOLATION), Kind::kInUse},
                      KindCase{"Lock", Win32(ERROR_LOCK_VIOLATION), Kind::kInUse},
                      KindCase{"FileNotFound", Win32(ERROR_FILE_NOT_FOUND), Kind::kOther},
                      KindCase{"InvalidFunction", Win32(ERROR_INVALID_FUNCTION), Kind::kOther},
                      // Win32 codes are no errno values: 28 is no full disk here.
                      KindCase{"OutOfPaper", Win32(ERROR_OUT_OF_PAPER), Kind::kOther}),
    CaseName);

TEST(RealFailuresOfWindows, AFileHeldByAnotherProgramIsSorted) {
  testing_support::TempDir dir;
  testing_support::WriteBytes(dir / "history.txt", "older\r\n");
  testing_support::HeldFile held(dir / "history.txt");
  // Replace has to run while the hold lasts, between the constructor of `held` and Release;
  // otherwise nothing would stand in its way.
  const std::error_code refused = atomic_file::Replace(dir / "history.txt", "new\r\n");
  held.Release();
  // An empty code would mean that the replacement went through, and then there is no reason to
  // sort, so the test stops here.
  ASSERT_TRUE(refused);
  const Kind kind = error_reason::KindOf(refused);
  // Windows may refuse to replace a held file with a sharing violation or with a denied access, so
  // either kind passes. The number and the system's message are printed if another one comes.
  EXPECT_TRUE(kind == Kind::kInUse || kind == Kind::kAccessDenied) << refused.value() << " " << refused.message();
}

TEST(SystemTextOfWindows, IsTheSystemsOwnTextOfTheCode) {
  const std::string text = error_reason::SystemTextUtf8(Win32(ERROR_INVALID_FUNCTION));
  EXPECT_FALSE(text.empty());
  // ERROR_INVALID_FUNCTION is code 1, so this looks for a text made of the bare number. The
  // wording itself is not compared, since it follows the display language of Windows.
  EXPECT_EQ(text.find("Error 1"), std::string::npos) << text;  // FormatMessage knew it
}

}  // namespace
