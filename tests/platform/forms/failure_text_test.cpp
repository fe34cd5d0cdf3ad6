// The words a box gives for why something failed: ours for the reasons an
// office user meets, the system's own text for the rest, after the text of
// what failed.

#include "platform/cp932.h"
#include "platform/error_reason.h"
#include "platform/forms/failure_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace {

using testing_support::Sjis;

struct WordsCase {
  const char* name;
  // make_error_code puts this in the generic category, so the table does not depend on a
  // platform's own codes.
  std::errc reason;
  const char* words;  // UTF-8
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class ReasonWords : public ::testing::TestWithParam<WordsCase> {};

// ReasonText gives the words alone; WithReason puts them after the text of what failed, with a
// space and brackets but no full stop.
TEST_P(ReasonWords, FollowWhatFailedInBrackets) {
  const std::error_code reason = std::make_error_code(GetParam().reason);
  EXPECT_EQ(failure_text::ReasonText(reason), Sjis(GetParam().words));
  EXPECT_EQ(failure_text::WithReason(Sjis("ファイル history.txt を作成できません"), reason),
            Sjis("ファイル history.txt を作成できません (" + std::string(GetParam().words) + ")"));
}

// permission_denied and operation_not_permitted are different codes with the same words.
INSTANTIATE_TEST_SUITE_P(
    Reasons, ReasonWords,
    ::testing::Values(WordsCase{"NoSpace", std::errc::no_space_on_device, "ディスクの空き領域がありません"},
                      WordsCase{"AccessDenied", std::errc::permission_denied, "アクセスが拒否されました"},
                      WordsCase{"NotPermitted", std::errc::operation_not_permitted, "アクセスが拒否されました"},
                      WordsCase{"ReadOnly", std::errc::read_only_file_system, "読み取り専用のため書き込めません"},
                      WordsCase{"FolderMissing", std::errc::no_such_file_or_directory, "フォルダーが見つかりません"},
                      WordsCase{"IoError", std::errc::io_error, "入出力エラーが発生しました"},
                      WordsCase{"FileTooLarge", std::errc::file_too_large, "ファイルサイズの制限を超えています"},
                      WordsCase{"InUse", std::errc::device_or_resource_busy, "他のプログラムが使用中です"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReasonWordsOfOtherErrors, AreTheSystemsOwnText) {
  const std::error_code reason = std::make_error_code(std::errc::invalid_argument);
  // The system's text varies with platform and language, so it is compared with SystemText and not
  // with a literal. The next check rules out that both are merely empty.
  EXPECT_EQ(failure_text::ReasonText(reason), error_reason::SystemText(reason));
  EXPECT_FALSE(failure_text::ReasonText(reason).empty());
  EXPECT_EQ(failure_text::WithReason("x", reason), "x (" + error_reason::SystemText(reason) + ")");
}

TEST(FolderFailure, NamesTheFolderByItsFullPathAndWhy) {
  testing_support::TempDir dir;
  // The relative name "yobelo" is resolved against the current folder, which belongs to the whole
  // process, so the guard must be alive when FolderFailure is called.
  testing_support::CurrentDirGuard here(dir.path());
  const error_reason::Failure failure = failure_text::FolderFailure(
      "yobelo", std::make_error_code(std::errc::not_a_directory));
  // what() names the folder but not the reason. FromPath gives CP932, so the path can stand
  // between the two Sjis pieces.
  EXPECT_EQ(std::string(failure.what()),
            Sjis("フォルダー ") + cp932::FromPath(dir.path() / "yobelo") + Sjis(" を開けません"));
  // The reason travels beside the text as a code; comparing it with std::errc compares the
  // condition it stands for.
  EXPECT_EQ(failure.Reason(), std::errc::not_a_directory);
}

// An empty code leaves the text as it was, without a pair of empty brackets.
TEST(ReasonWordsOfNoError, AreNone) {
  EXPECT_EQ(failure_text::WithReason(Sjis("ウィンドウを作成できません"), {}), Sjis("ウィンドウを作成できません"));
}

}  // namespace
