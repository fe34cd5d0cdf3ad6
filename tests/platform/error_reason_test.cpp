// The system's errors sorted into the reasons a user is given: the errno
// values every system names with std::errc, the failures this system gives
// for real, and the system's own text for the rest.

#include "error_reason_support.h"
#include "platform/atomic_file.h"
#include "platform/log_file.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using error_reason::Kind;
using error_reason_test::CaseName;
using error_reason_test::ErrorKinds;
using error_reason_test::KindCase;

// Checks the sorting of errors in two ways and the system's text in a third. ErrorKinds takes
// ready-made codes straight to KindOf, while RealFailures first makes a write fail in a fresh
// folder and sorts the code it returned. Both expect one Kind per case. The text test covers codes
// whose reason is kOther, where the system's words have to serve.
TEST_P(ErrorKinds, AreSortedIntoTheReasonsAUserIsGiven) {
  EXPECT_EQ(error_reason::KindOf(GetParam().code), GetParam().kind) << GetParam().code.message();
}

std::error_code Errc(std::errc e) { return std::make_error_code(e); }

// Several codes share a reason: a missing entry and a path through something that is not a folder
// both give kFolderMissing. A default code, which means success, gives kOther, as do errors
// without a reason of their own.
INSTANTIATE_TEST_SUITE_P(
    Generic, ErrorKinds,
    ::testing::Values(KindCase{"NoError", {}, Kind::kOther},
                      KindCase{"NoSpace", Errc(std::errc::no_space_on_device), Kind::kNoSpace},
                      KindCase{"PermissionDenied", Errc(std::errc::permission_denied), Kind::kAccessDenied},
                      KindCase{"NotPermitted", Errc(std::errc::operation_not_permitted), Kind::kAccessDenied},
                      KindCase{"ReadOnlyFileSystem", Errc(std::errc::read_only_file_system), Kind::kReadOnly},
                      KindCase{"NoSuchFile", Errc(std::errc::no_such_file_or_directory), Kind::kFolderMissing},
                      KindCase{"NotAFolder", Errc(std::errc::not_a_directory), Kind::kFolderMissing},
                      KindCase{"IoError", Errc(std::errc::io_error), Kind::kIoError},
                      KindCase{"FileTooLarge", Errc(std::errc::file_too_large), Kind::kFileTooLarge},
                      KindCase{"Busy", Errc(std::errc::device_or_resource_busy), Kind::kInUse},
                      KindCase{"InvalidArgument", Errc(std::errc::invalid_argument), Kind::kOther},
                      KindCase{"FileExists", Errc(std::errc::file_exists), Kind::kOther}),
    CaseName);

// What the system answers real writes with, through our own file functions.
struct RealCase {
  const char* name;
  // Gets the case's own empty folder, makes one write fail there and returns that write's error.
  std::function<std::error_code(const fs::path& dir)> fail;
  Kind kind;
};

// Lets GoogleTest show a case by its name, since the std::function inside has no readable form.
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

class RealFailures : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealFailures, OfThisSystemAreSortedAsTheUserShouldHear) {
  testing_support::TempDir dir;
  const std::error_code ec = GetParam().fail(dir.path());
  // Stops here if the write succeeded: KindOf sorts a success as kOther, which would only blur the
  // report.
  ASSERT_TRUE(ec);
  // The category is printed with the number, because the same number can mean different errors in
  // different categories.
  EXPECT_EQ(error_reason::KindOf(ec), GetParam().kind) << ec.category().name() << " " << ec.value() << " "
                                                        << ec.message();
}

INSTANTIATE_TEST_SUITE_P(
    Writes, RealFailures,
    ::testing::Values(
        RealCase{"ReplaceInAMissingFolder",
                 [](const fs::path& dir) { return atomic_file::Replace(dir / "gone" / "history.txt", "x"); },
                 Kind::kFolderMissing},
        RealCase{"ReplaceBelowAFile",
                 [](const fs::path& dir) {
                   // A plain file takes the place of the parent folder, so the path exists up to
                   // "file" but cannot go below it.
                   testing_support::WriteBytes(dir / "file", "x");
                   return atomic_file::Replace(dir / "file" / "history.txt", "x");
                 },
                 Kind::kFolderMissing},
        RealCase{"LogInAMissingFolder",
                 [](const fs::path& dir) { return log_file::Append(dir / "gone" / "ringdex.log", "x\n", 100); },
                 Kind::kFolderMissing}),
    [](const auto& info) { return std::string(info.param.name); });

// The system's own text, for a reason without words of ours, stands after
// the text of what failed: one line, no full stop of its own.
TEST(SystemText, IsOneLineWithoutAClosingFullStop) {
  // Two generic codes and one of the system category, each through both text functions, make six
  // texts.
  for (const std::error_code& ec : {Errc(std::errc::invalid_argument), Errc(std::errc::file_exists),
                                    std::error_code(22, std::system_category())}) {
    for (const std::string& text : {error_reason::SystemText(ec), error_reason::SystemTextUtf8(ec)}) {
      EXPECT_FALSE(text.empty()) << ec.message();
      EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
      // A localized system may close its text with a full stop other than the ASCII one, so
      // several endings are ruled out. A trailing space counts too, as it would show once more
      // words follow.
      EXPECT_FALSE(text.ends_with(".") || text.ends_with(" ") || text.ends_with("\xE3\x80\x82") ||
                   text.ends_with("\x81\x42"))
          << text;
    }
  }
}

}  // namespace
