// Real datagrams over loopback to a running main window: the call line, the
// title, the tray notice, the trim of the list, the sender filter, and the
// in-between write of the history.

#include "logger_fixture.h"

#include "platform/forms/application.h"
#include "platform/memo.h"
#include "platform/tray_icon.h"
#include "ringdex/texts.h"

#include <regex>

using logger_testing::HistoryLines;
using logger_testing::LoggerTest;
using logger_testing::SendDatagram;
using testing_support::Sjis;

namespace {

// Sends real datagrams to a started main window and compares the list, the title and the tray with
// what a call must leave there. Each test writes its history and settings before StartLogger, then
// sends through ReceiveCall, or through SendDatagram where the exact text or the sender matters.
// The time of arrival cannot be known beforehand, so the first test checks the stamp by pattern
// and takes its time for the notice from the list line itself. A datagram that must leave nothing
// behind is followed by one that does, which shows when both have been handled.
bool IsStamp(const std::string& text, const char* pattern) {
  return std::regex_match(text, std::regex(pattern));
}

TEST_F(LoggerTest, CallShowsInListTitleAndTrayAndIsWrittenToTheHistory) {
  testing_support::WriteBytes(work_dir_ / "teldic.txt", Sjis("09012345678,山田商店\r\n"));
  WriteSettings();
  TForm1& form = StartLogger();

  ReceiveCall("09012345678/5");

  // Text is held as CP932 bytes, so sizes count bytes: the name takes 8, the space 1 and the
  // number with its hyphens 13. The "/5" that was sent must not show.
  const std::string caller = Sjis("山田商店 090-1234-5678");
  const std::string list_line = ListLines().at(0);
  ASSERT_EQ(list_line.size(), 20 + caller.size());
  EXPECT_TRUE(IsStamp(list_line.substr(0, 20), R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d )")) << list_line;
  EXPECT_EQ(list_line.substr(20), caller);
  EXPECT_TRUE(ListLines().at(1).ends_with(texts::kStartMarker));

  // Offset 11 skips the date and its space, and five characters take hour and minute: "2025/01/31
  // 12:34:56 " gives "12:34".
  const std::string notice = list_line.substr(11, 5) + " " + caller;
  EXPECT_TRUE(IsStamp(notice.substr(0, 6), R"(\d\d:\d\d )"));
  EXPECT_EQ(application::Title(), notice);
  EXPECT_EQ(form.TrayIcon1->Tip(), notice);
  EXPECT_EQ(form.TrayIcon1->BalloonText(), notice);
  EXPECT_EQ(form.TrayIcon1->BalloonTitle(), texts::kBalloonTitle);

  // Written by the writer thread, without a stop marker: a kill then loses nothing.
  WaitUntilHistoryHoldsTheList();
  EXPECT_EQ(HistoryLines(work_dir_ / "history.txt"), ListLines());
}

TEST_F(LoggerTest, DatagramWithoutThePhraseLeavesListTitleAndTrayAlone) {
  WriteSettings();
  TForm1& form = StartLogger();
  ReceiveCall("0300000001");
  const std::vector<std::string> before = ListLines();
  const std::string title = application::Title();

  // Nothing visible marks the end of handling this one, so the call after it serves as the wait.
  SendDatagram(port_, "<190>detect call at bri1 from 0399999999");  // wrong case
  ReceiveCall("0300000002");

  EXPECT_EQ(ListLines().size(), before.size() + 1);
  EXPECT_NE(application::Title(), title);
  EXPECT_TRUE(application::Title().ends_with("0300000002"));
  EXPECT_TRUE(form.TrayIcon1->Tip().ends_with("0300000002"));
}

struct TrimCase {
  const char* name;
  int lines_before;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class CallListTrim : public LoggerTest, public ::testing::WithParamInterface<TrimCase> {};

std::string OldLine(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "old %03d", index);
  return text;
}

void WriteOldHistory(const std::filesystem::path& file, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += OldLine(i) + "\r\n";
  testing_support::WriteBytes(file, text);
}

TEST_P(CallListTrim, RemovesOnlyTheLineAtIndexOneHundred) {
  const TrimCase& c = GetParam();
  WriteOldHistory(work_dir_ / "history.txt", c.lines_before);
  // The debug flag keeps the start marker out of the list, which would otherwise stand among the
  // old lines compared below.
  WriteSettings("[DEBUG]\r\nFLAG=1\r\n");
  StartLogger();

  ReceiveCall("0300000001");

  std::vector<std::string> expected;
  for (int i = 0; i < c.lines_before; ++i) {
    // The index counts the list as it was before the new call went on top. From 105 lines only
    // "old 100" goes, while "old 101" to "old 104" stay.
    if (i != 100) expected.push_back(OldLine(i));
  }
  std::vector<std::string> lines = ListLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].ends_with("0300000001"));
  lines.erase(lines.begin());
  EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(LineCounts, CallListTrim,
                         ::testing::Values(TrimCase{"NinetyNine", 99}, TrimCase{"ExactlyOneHundred", 100},
                                           TrimCase{"OneHundredAndOne", 101},
                                           TrimCase{"OneHundredAndFive", 105}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoggerTest, DatagramFromASenderNotAllowedLeavesNoTraceNotEvenTheTrim) {
  WriteOldHistory(work_dir_ / "history.txt", 101);
  // This text follows the SERVERPORT line, so ALLOWFROM has to come before the [DEBUG] heading to
  // belong to the same section.
  WriteSettings("ALLOWFROM=127.0.0.2\r\n[DEBUG]\r\nFLAG=1\r\n");
  StartLogger();
  const std::string title = application::Title();

  SendDatagram(port_, logger_testing::CallDatagram("0311111111"));
  // Loopback keeps the order: once the allowed call is in, the other was handled.
  SendDatagram(port_, logger_testing::CallDatagram("0322222222"), QHostAddress("127.0.0.2"));
  ASSERT_TRUE(logger_testing::WaitUntil([&] { return ListLines().at(0).ends_with("0322222222"); }));

  const std::vector<std::string> lines = ListLines();
  ASSERT_EQ(lines.size(), 101u);  // one trim for the one call, none for the dropped datagram
  // Of 101 old lines "old 100" is gone and the call stands on top, so "old 099" has moved from
  // index 99 to 100.
  EXPECT_EQ(lines[100], OldLine(99));
  for (const std::string& line : lines) EXPECT_FALSE(line.ends_with("0311111111"));
}

}  // namespace
