#include "platform/forms/error_report.h"

#include "support/box_recorder.h"
#include "platform/forms/application.h"
#include "platform/cp932.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using testing_support::Sjis;

namespace {

struct NotAStandardException {};

struct ThrownCase {
  const char* name;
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
  ASSERT_EQ(recorder.boxes.size(), 1u);
  EXPECT_EQ(recorder.boxes[0].text, GetParam().expected_text);
  EXPECT_EQ(recorder.boxes[0].caption, "Yobelo");
  EXPECT_EQ(recorder.boxes[0].icon, message_box::Icon::Error);
  EXPECT_EQ(written, cp932::ToUtf8(GetParam().expected_text) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, ErrorReport,
    ::testing::Values(
        ThrownCase{"RuntimeErrorInJapanese",
                   [] { throw std::runtime_error(Sjis("ファイル history.txt を作成できません")); },
                   Sjis("ファイル history.txt を作成できません.")},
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

TEST(ErrorReportText, OfNoExceptionIsAFullStopAlone) {
  EXPECT_EQ(error_report::TextOf(nullptr), ".");
}

}  // namespace
