// The start and stop marker lines around a run, and what the debug flag does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history_test_support.h"
#include "ringdex/history.h"
#include "support/temp_dir.h"

namespace {

using history_test::LocalTime;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;

// Checks marker lines first on their own, as text built from a time, and then as part of a whole
// run against a real file. A run loads the history, keeps a copy of the list and saves it. With
// flag zero, each end of the run puts one marker on top, so the file reads newest first; other
// flag values leave it byte for byte the same.
struct StampCase {
  std::string name;
  std::tm time;
  const char* marker_utf8;
  std::string expected_utf8;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class MarkerLine : public ::testing::TestWithParam<StampCase> {};

// Marker and expected line are written as UTF-8 and converted to Shift_JIS here, since the
// comparison is of bytes.
TEST_P(MarkerLine, IsTheFixedFormTimestampOneSpaceAndTheMarker) {
  const StampCase& c = GetParam();
  EXPECT_EQ(calllog::StampedLine(c.time, Sjis(c.marker_utf8)), Sjis(c.expected_utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerLine,
    ::testing::Values(StampCase{"StartAtHalfPastNine", LocalTime(2005, 6, 10, 9, 30, 0),
                                "----起動----", "2005/06/10 09:30:00 ----起動----"},
                      StampCase{"StopJustAfterSixInTheEvening", LocalTime(2005, 6, 10, 18, 5, 12),
                                "----終了----", "2005/06/10 18:05:12 ----終了----"},
                      StampCase{"SingleDigitFieldsGetALeadingZero", LocalTime(2026, 1, 2, 3, 4, 5),
                                "----起動----", "2026/01/02 03:04:05 ----起動----"},
                      StampCase{"LastSecondOfTheYear", LocalTime(1999, 12, 31, 23, 59, 59),
                                "----終了----", "1999/12/31 23:59:59 ----終了----"}),
    [](const auto& info) { return info.param.name; });

const std::tm kStart = LocalTime(2005, 6, 10, 9, 30, 0);
const std::tm kStop = LocalTime(2005, 6, 10, 18, 5, 12);

std::string StartLine(const std::tm& t) { return calllog::StampedLine(t, Sjis("----起動----")); }
std::string StopLine(const std::tm& t) { return calllog::StampedLine(t, Sjis("----終了----")); }

class HistoryRun : public ::testing::Test {
 protected:
  // One run of the logger: load at start, save at the orderly end.
  void Run(int debug_flag, const std::tm& start, const std::tm& stop) {
    // File object and list are new for each run, so only the file on disk carries anything from
    // one run to the next.
    calllog::HistoryFile history(path_);
    LineList lines;
    calllog::LoadHistory(history, lines, debug_flag, start);
    // Copied before the save, which adds the stop marker to the same list.
    loaded_ = lines.Lines();
    calllog::SaveHistory(history, lines, debug_flag, stop);
  }

  testing_support::TempDir dir_;
  std::filesystem::path path_ = dir_ / "history.txt";
  std::vector<std::string> loaded_;
};

// The file ends without a break, and it must still do so afterwards: the markers go in at the top
// and leave the last line alone.
TEST_F(HistoryRun, FlagZeroPutsTheStartMarkerOnTopAtLoadAndTheStopMarkerAtSave) {
  WriteBytes(path_, "older 1\r\nolder 2");
  Run(0, kStart, kStop);
  EXPECT_EQ(loaded_, (std::vector<std::string>{StartLine(kStart), "older 1", "older 2"}));
  EXPECT_EQ(ReadBytes(path_),
            StopLine(kStop) + "\r\n" + StartLine(kStart) + "\r\nolder 1\r\nolder 2");
}

// Takes the parameter through WithParamInterface because HistoryRun already derives from Test;
// TestWithParam would bring in a second Test base.
class NonzeroFlag : public HistoryRun, public ::testing::WithParamInterface<int> {};

TEST_P(NonzeroFlag, MakesNoMarkersAndWritesTheFileBackUnchanged) {
  // Holds what a careless rewrite would change: a blank line, an unbroken last line, and two byte
  // pairs that stand for one code point, which a trip through Unicode could not keep apart.
  const std::string file = "older 1\r\n\r\n\x87\x90\x81\xE0\r\nolder 2";
  WriteBytes(path_, file);
  Run(GetParam(), kStart, kStop);
  EXPECT_EQ(loaded_, (std::vector<std::string>{"older 1", "", "\x87\x90\x81\xE0", "older 2"}));
  EXPECT_EQ(ReadBytes(path_), file);
}

// A minus sign is not allowed in a test name, so -1 becomes "FlagMinus1".
INSTANTIATE_TEST_SUITE_P(Flags, NonzeroFlag, ::testing::Values(1, -1, 2, 255), [](const auto& info) {
  return info.param < 0 ? "FlagMinus" + std::to_string(-info.param) : "Flag" + std::to_string(info.param);
});

TEST_F(HistoryRun, WithoutAFileTheListHoldsOnlyTheStartMarkerAndTheEndCreatesTheFile) {
  Run(0, kStart, kStop);
  EXPECT_EQ(loaded_, std::vector<std::string>{StartLine(kStart)});
  EXPECT_EQ(ReadBytes(path_), StopLine(kStop) + "\r\n" + StartLine(kStart) + "\r\n");
}

TEST_F(HistoryRun, AnEmptyFileGivesOnlyTheStartMarker) {
  WriteBytes(path_, "");
  Run(0, kStart, kStop);
  EXPECT_EQ(loaded_, std::vector<std::string>{StartLine(kStart)});
}

// Each run adds a start and a stop marker, two lines, above what it loaded. The second run
// therefore treats the first one's markers as ordinary lines, and its stop, just after midnight,
// carries the next day's date.
TEST_F(HistoryRun, TwoRunsGrowTheFileByFourLinesNewestFirst) {
  const std::string earlier = "2005/06/09 17:00:00 earlier run\r\n";
  WriteBytes(path_, earlier);
  const std::tm start1 = LocalTime(2005, 6, 10, 8, 0, 0);
  const std::tm stop1 = LocalTime(2005, 6, 10, 12, 0, 1);
  const std::tm start2 = LocalTime(2005, 6, 10, 13, 0, 2);
  const std::tm stop2 = LocalTime(2005, 6, 11, 0, 0, 3);

  Run(0, start1, stop1);
  Run(0, start2, stop2);

  EXPECT_EQ(ReadBytes(path_), StopLine(stop2) + "\r\n" + StartLine(start2) + "\r\n" +
                                  StopLine(stop1) + "\r\n" + StartLine(start1) + "\r\n" + earlier);
}

}  // namespace
