// The reasons of Linux: errno values in the system category too, the quota
// that std::errc has no name for, and real refusals.

#include "error_reason_support.h"
#include "platform/atomic_file.h"
#include "support/file_size_limit_posix.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <cstring>

namespace {

using error_reason::Kind;
using error_reason_test::CaseName;
using error_reason_test::ErrorKinds;
using error_reason_test::KindCase;

// Feeds Linux errno values to the ErrorKinds check that the generic codes also go through, then
// provokes two real failures of atomic_file::Replace and sorts what comes back. The last test
// compares the system's text with strerror directly.
std::error_code Errno(int value) { return {value, std::system_category()}; }

// The quota number is tried in both categories, because error codes with equal numbers but
// different categories are not equal. EAGAIN stands for a valid errno without a reason of its own
// and falls to kOther. The prefix keeps names such as NoSpace apart from the generic cases.
INSTANTIATE_TEST_SUITE_P(
    Errno, ErrorKinds,
    ::testing::Values(KindCase{"NoSpace", Errno(ENOSPC), Kind::kNoSpace},
                      KindCase{"Access", Errno(EACCES), Kind::kAccessDenied},
                      KindCase{"Permitted", Errno(EPERM), Kind::kAccessDenied},
                      KindCase{"ReadOnly", Errno(EROFS), Kind::kReadOnly},
                      KindCase{"Missing", Errno(ENOENT), Kind::kFolderMissing},
                      KindCase{"NotAFolder", Errno(ENOTDIR), Kind::kFolderMissing},
                      KindCase{"Io", Errno(EIO), Kind::kIoError},
                      KindCase{"Quota", Errno(EDQUOT), Kind::kQuota},
                      KindCase{"QuotaGeneric", std::error_code(EDQUOT, std::generic_category()), Kind::kQuota},
                      KindCase{"TooLarge", Errno(EFBIG), Kind::kFileTooLarge},
                      KindCase{"Busy", Errno(EBUSY), Kind::kInUse},
                      KindCase{"TextBusy", Errno(ETXTBSY), Kind::kInUse},
                      KindCase{"Again", Errno(EAGAIN), Kind::kOther}),
    CaseName);

TEST(RealFailuresOfLinux, ARefusingFolderAndAFullDiskAreSorted) {
  testing_support::TempDir dir;
  testing_support::WriteBytes(dir / "history.txt", "older\r\n");
  {
    // Also for root: the folder's immutable flag.
    testing_support::MakeFolderAndItsFilesReadOnly(dir.path());
    const std::error_code refused = atomic_file::Replace(dir / "history.txt", "new\r\n");
    // Writable again before anything is checked: the next block replaces the same file and would
    // otherwise meet this refusal instead of its size limit.
    testing_support::MakeFolderAndItsFilesWritable(dir.path());
    EXPECT_EQ(error_reason::KindOf(refused), Kind::kAccessDenied) << refused.message();
  }
  {
    // The new text has 23 bytes, so it cannot fit within 4. The limit reports a file that is too
    // large, hence kFileTooLarge below and not kNoSpace.
    const testing_support::FileSizeLimit limit(4);
    const std::error_code full = atomic_file::Replace(dir / "history.txt", "longer than the limit\r\n");
    EXPECT_EQ(error_reason::KindOf(full), Kind::kFileTooLarge) << full.message();
  }
}

TEST(SystemTextOfLinux, IsStrerrorsText) {
  // Compared whole, one function and one category per line.
  EXPECT_EQ(error_reason::SystemTextUtf8(Errno(EINVAL)), std::strerror(EINVAL));
  EXPECT_EQ(error_reason::SystemText(std::error_code(EAGAIN, std::generic_category())), std::strerror(EAGAIN));
}

}  // namespace
