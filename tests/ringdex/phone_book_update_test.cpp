// The manual phone book update: the copy, then a line naming the master
// file's time in the user's formats (this program runs with the Japanese
// locale's: yyyy/MM/dd and H:mm:ss).

#include "logger_fixture.h"

#include "history_test_support.h"
#include "platform/forms/memo.h"
#include "ringdex/texts.h"


#include <chrono>
#include <regex>

using logger_testing::HistoryLines;
using logger_testing::LoggerTest;
using testing_support::Sjis;

namespace {

// Stamps the file with a time given as the local wall clock reads it. The parts go through mktime
// to a system time and from there to the file clock, so the update line can be compared with a
// fixed text in whatever time zone the test runs.
void SetLocalWriteTime(const std::filesystem::path& file, int year, int month, int day, int hour,
                       int minute, int second) {
  std::tm local = history_test::LocalTime(year, month, day, hour, minute, second);
  // With -1, mktime works out itself whether daylight saving time applies on that date. A wrong
  // fixed value could move the stamp by an hour.
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  // last_write_time takes a time of the file clock, whose epoch may differ from the system
  // clock's, hence the conversion.
  std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(when));
}

struct UpdateCase {
  const char* name;
  int hour, minute, second;
  // The text expected between the brackets, written out by hand rather than formatted by the test.
  const char* date_text;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class ManualUpdate : public LoggerTest, public ::testing::WithParamInterface<UpdateCase> {
 protected:
  // The master lies in a folder of its own, apart from program_dir_, so a teldic.txt found there
  // afterwards must come from the update. DIR ends in a slash here; the tests further down leave
  // it out, so both spellings are covered.
  void SetUp() override {
    testing_support::WriteBytes(master_ / "teldic.txt", "0312345678,A\n");
    WriteSettings("[DIC]\r\nDIR=" + master_.path().string() + "/\r\n");
    StartLogger();
  }
  testing_support::TempDir master_;
};

TEST_P(ManualUpdate, CopiesAndAddsTheUpdateLineWithTheMasterFileTime) {
  const UpdateCase& c = GetParam();
  // Stamped after SetUp wrote the file, because writing it again would set the time back to now,
  // and before the click that reads it.
  SetLocalWriteTime(master_ / "teldic.txt", 2005, 6, 9, c.hour, c.minute, c.second);

  form_->N2->Click();

  ASSERT_TRUE(boxes_.empty()) << boxes_[0].text;
  // The master's line ends in a line feed alone, but the copy ends in CR LF: the update does not
  // copy byte for byte.
  EXPECT_EQ(testing_support::ReadBytes(program_dir_ / "teldic.txt"), "0312345678,A\r\n");
  const std::string line = ListLines().at(0);
  const std::string expected_end = Sjis(std::string("----電話帳更新[") + c.date_text + "]版----");
  // The first 20 bytes are the line's own time stamp: 10 for the date, a blank, 8 for the time and
  // a blank. It comes from the running clock, so its shape is checked and not its value.
  ASSERT_EQ(line.size(), 20 + expected_end.size()) << line;
  EXPECT_TRUE(std::regex_match(line.substr(0, 20),
                               std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d )")));
  EXPECT_EQ(line.substr(20), expected_end);
  // The file may lag behind the list, so it is read after this wait.
  WaitUntilHistoryHoldsTheList();
  EXPECT_EQ(HistoryLines(work_dir_ / "history.txt"), ListLines());
}

// The hour has no leading zero, so one second past midnight reads 0:00:01. At exactly midnight the
// time part is left out and the date stands alone.
INSTANTIATE_TEST_SUITE_P(
    MasterFileTimes, ManualUpdate,
    ::testing::Values(UpdateCase{"Afternoon", 18, 2, 14, "2005/06/09 18:02:14"},
                      UpdateCase{"EarlyMorning", 0, 0, 1, "2005/06/09 0:00:01"},
                      UpdateCase{"ExactlyMidnight", 0, 0, 0, "2005/06/09"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the user's formats: the copy, then a line naming the master
// file's time, in the list and in history.txt.
TEST_F(LoggerTest, ManualUpdateCopiesTheMasterAndAddsItsUpdateLine) {
  testing_support::TempDir master;
  testing_support::WriteBytes(master / "teldic.txt", "0312345678,A\n");
  WriteSettings("[DIC]\r\nDIR=" + master.path().string() + "\r\n");
  TForm1& form = StartLogger();
  const std::size_t before = ListLines().size();

  form.N2->Click();

  ASSERT_TRUE(boxes_.empty()) << boxes_[0].text;
  EXPECT_EQ(testing_support::ReadBytes(program_dir_ / "teldic.txt"), "0312345678,A\r\n");
  ASSERT_EQ(ListLines().size(), before + 1);
  const std::string line = ListLines().at(0);
  EXPECT_TRUE(std::regex_match(line.substr(0, 20), std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d )"))) << line;
  EXPECT_TRUE(line.substr(20).starts_with(Sjis("----電話帳更新["))) << line;
  EXPECT_TRUE(line.ends_with(Sjis("]版----"))) << line;
  // The line must be longer than one with empty brackets. What stands between them depends on the
  // user's formats, so the text itself is not compared.
  EXPECT_GT(line.size(), 20 + Sjis("----電話帳更新[]版----").size()) << "no time named";
  WaitUntilHistoryHoldsTheList();
  EXPECT_EQ(HistoryLines(work_dir_ / "history.txt"), ListLines());
}

TEST_F(LoggerTest, ManualUpdateWithoutAMasterFileReportsTheDateErrorAndAddsNoLine) {
  testing_support::TempDir empty_master;
  WriteSettings("[DIC]\r\nDIR=" + empty_master.path().string() + "\r\n");
  TForm1& form = StartLogger();
  // The whole list is kept, not just its length, so a replaced line would be noticed as well as an
  // added one.
  const std::vector<std::string> before = ListLines();

  form.N2->Click();

  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, Sjis("日付に変換できない値が渡されました."));
  EXPECT_EQ(boxes_[0].caption, "Yobelo");
  EXPECT_EQ(boxes_[0].icon, message_box::Icon::Error);
  EXPECT_EQ(ListLines(), before);
  // The failed update must not leave an empty phone book behind in the program's folder.
  EXPECT_FALSE(std::filesystem::exists(program_dir_ / "teldic.txt"));
}

}  // namespace
