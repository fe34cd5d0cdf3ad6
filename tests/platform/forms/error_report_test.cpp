/*
 * Sends exceptions of several types through error_report and compares what arrives in the message
 * box, on stderr and in the program's log. Guard runs a callable and reports what it throws,
 * Report and ReportWhereSeen take an exception_ptr, and TextOf gives the text alone. The
 * BoxRecorder and the capture of stderr have to be in place before the report is made. Box texts
 * are compared in CP932, stderr and the log in UTF-8. The application title is shared by the whole
 * program, so the tests that set it empty it again.
 */
#include "platform/forms/error_report.h"

#include "support/box_recorder.h"
#include "platform/forms/application.h"
#include "platform/cp932.h"
#include "platform/error_reason.h"
#include "platform/program_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using testing_support::Sjis;

namespace {

// Has no std::exception base, so there is no what() to take a message from.
struct NotAStandardException {};

struct ThrownCase {
  const char* name;
  // Throws when called, inside Guard, and not when the table of cases is built.
  std::function<void()> throw_it;
  std::string expected_text;
  // Test names in listings show the case, not its bytes.
  friend void PrintTo(const ThrownCase& c, std::ostream* os) { *os << c.name; }
};

class ErrorReport : public ::testing::TestWithParam<ThrownCase> {
 protected:
  void SetUp() override { application::SetTitle(Sjis("Yobelo")); }
  void TearDown() override { application::SetTitle(""); }
};

TEST_P(ErrorReport, ShowsTheMessageWithAFullStopUnderTheApplicationTitle) {
  BoxRecorder recorder;
  ::testing::internal::CaptureStderr();
  const bool ok = error_report::Guard(GetParam().throw_it);
  const std::string written = ::testing::internal::GetCapturedStderr();

  EXPECT_FALSE(ok);
  // Stops the test here if no box was recorded, as boxes[0] below would then be out of range.
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].text, GetParam().expected_text);
  EXPECT_EQ(recorder.boxes[0].caption, "Yobelo");
  EXPECT_EQ(recorder.boxes[0].icon, message_box::Icon::Error);
  // The same text as in the box, turned from CP932 to UTF-8 and ended with a newline.
  EXPECT_EQ(written, cp932::ToUtf8(GetParam().expected_text) + "\n");
}

// The full stop comes last, after a reason in brackets if there is one. An empty message leaves
// "." and so does a thrown 42, whose value is not shown. A Failure with an empty code gets no
// brackets.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, ErrorReport,
    ::testing::Values(
        ThrownCase{"RuntimeErrorInJapanese",
                   [] { throw std::runtime_error(Sjis("ファイル history.txt を作成できません")); },
                   Sjis("ファイル history.txt を作成できません.")},
        ThrownCase{"FailureWithItsReason",
                   [] {
                     throw error_reason::Failure(Sjis("ファイル history.txt を作成できません"),
                                                 std::make_error_code(std::errc::no_space_on_device));
                   },
                   Sjis("ファイル history.txt を作成できません (ディスクの空き領域がありません).")},
        ThrownCase{"FailureWithoutAReason", [] { throw error_reason::Failure(Sjis("設定"), {}); }, Sjis("設定.")},
        ThrownCase{"LogicError", [] { throw std::logic_error("bad state"); }, "bad state."},
        ThrownCase{"EmptyMessage", [] { throw std::runtime_error(""); }, "."},
        ThrownCase{"NotDerivedFromStdException", [] { throw NotAStandardException{}; }, "."},
        ThrownCase{"Integer", [] { throw 42; }, "."}),
    [](const ::testing::TestParamInfo<ThrownCase>& info) { return std::string(info.param.name); });

TEST(ErrorReportCaption, IsTheTitleAtTheTimeOfTheError) {
  BoxRecorder recorder;
  application::SetTitle(Sjis("電話番号検索モード"));
  ::testing::internal::CaptureStderr();
  error_report::Report(std::make_exception_ptr(std::runtime_error("x")));
  ::testing::internal::GetCapturedStderr();
  // Emptied before the assertions, because a failing ASSERT_EQ leaves the function and would let
  // the title reach later tests.
  application::SetTitle("");
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].caption, Sjis("電話番号検索モード"));
}

TEST(ErrorReportGuard, RunsAHandlerThatSucceedsWithoutAnyBox) {
  BoxRecorder recorder;
  int runs = 0;
  EXPECT_TRUE(error_report::Guard([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(recorder.boxes.empty());
}

// A null exception_ptr must not be rethrown, so this input needs an answer of its own: the same
// text as for an empty message.
TEST(ErrorReportText, OfNoExceptionIsAFullStopAlone) {
  EXPECT_EQ(error_report::TextOf(nullptr), ".");
}

// Every report reaches the log's file as an error in UTF-8; a box only where
// someone can see it.
TEST(ErrorReportLog, WritesTheReportToTheLogAndShowsItOnlyWhereSeen) {
  testing_support::TempDir dir;
  program_log::Open(dir / "ringdex.log", "ringdex");
  BoxRecorder recorder;
  ::testing::internal::CaptureStderr();
  error_report::ReportWhereSeen(std::make_exception_ptr(error_reason::Failure(
      Sjis("ファイル history.txt を作成できません"), std::make_error_code(std::errc::permission_denied))));
  const std::string written = ::testing::internal::GetCapturedStderr();
  // The log is closed before its file is read back and before `dir`, declared first, is destroyed.
  program_log::Close();

  const std::string text = "ファイル history.txt を作成できません (アクセスが拒否されました).";
  EXPECT_EQ(written, text + "\n");
  const std::string file = testing_support::ReadBytes(dir / "ringdex.log");
  // Only the end of the file is compared, so whatever stands before the level is left open.
  EXPECT_TRUE(file.ends_with(" ERROR ringdex: " + text + "\n")) << file;
  // Without a display the report still has to reach stderr and the log, but no box is recorded.
  ASSERT_EQ(recorder.boxes.size(), application::HasDisplay() ? 1u : 0u);
  if (!recorder.boxes.empty()) {
    EXPECT_EQ(recorder.boxes[0].text, Sjis(text));
  }
}

}  // namespace
