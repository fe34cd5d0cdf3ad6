// What the user is shown of a journal write that failed: the reason in the
// forms' words where they have some, else the system's own text; the file's
// name in the balloon.

#include "ringdex/journal_report.h"

#include "platform/error_reason.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <system_error>

namespace {

using testing_support::Sjis;

struct ReportCase {
  const char* name;
  std::error_code reason;
  std::string words;  // UTF-8; empty: the system's own text
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class JournalReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(JournalReport, NamesTheFileAndTheReason) {
  const ReportCase& c = GetParam();
  calllog::JournalWriter::Outcome outcome;
  outcome.written = false;
  outcome.file = "calls-2025.csv";
  outcome.reason = c.reason;
  const std::string reason = c.words.empty() ? error_reason::SystemText(c.reason) : Sjis(c.words);
  ASSERT_FALSE(reason.empty());

  EXPECT_EQ(calllog::JournalNotSavedStatus(outcome), Sjis("着信記録を保存できません (") + reason + ")");
  EXPECT_EQ(calllog::JournalNotSavedBalloon(outcome),
            Sjis("ファイル calls-2025.csv に書き込めません (") + reason +
                Sjis(")。書き込めなかった着信は次の着信のときに書き込みます。"));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, JournalReport,
    ::testing::Values(ReportCase{"InUse", std::make_error_code(std::errc::device_or_resource_busy),
                                 "他のプログラムが使用中です"},
                      ReportCase{"Denied", std::make_error_code(std::errc::permission_denied),
                                 "アクセスが拒否されました"},
                      ReportCase{"ReadOnly", std::make_error_code(std::errc::read_only_file_system),
                                 "読み取り専用のため書き込めません"},
                      ReportCase{"DiskFull", std::make_error_code(std::errc::no_space_on_device),
                                 "ディスクの空き領域がありません"},
                      ReportCase{"Other", std::make_error_code(std::errc::invalid_argument), ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
