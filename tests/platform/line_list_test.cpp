// The line list behind the call list: splitting a loaded text into lines,
// giving the text back byte for byte, and what the editing calls report.

#include "platform/line_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  std::string saved;
};

// Test names carry the case's name instead of a dump of its bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class LineListText : public testing::TestWithParam<TextCase> {};

TEST_P(LineListText, SplitsIntoLinesAndSavesWithCrLf) {
  LineList list;
  list.SetText(GetParam().text);
  EXPECT_EQ(list.Lines(), GetParam().lines);
  EXPECT_EQ(list.Text(), GetParam().saved);
}

// The history is written piece by piece: any cut into ranges must give the
// same bytes as the whole text, the unbroken last line included.
TEST_P(LineListText, PiecesOfAnyRangesAppendUpToTheWholeText) {
  LineList list;
  list.SetText(GetParam().text);
  const std::size_t count = list.Count();
  for (std::size_t cut = 0; cut <= count; ++cut) {
    std::string out = "kept";
    list.AppendText(0, cut, out);
    list.AppendText(cut, count + 5, out);  // beyond the end: up to the last line
    EXPECT_EQ(out, "kept" + GetParam().saved) << "cut before line " << cut;
  }
  std::string one_by_one;
  for (std::size_t i = 0; i < count; ++i) list.AppendText(i, i + 1, one_by_one);
  EXPECT_EQ(one_by_one, GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    LineList, LineListText,
    testing::Values(
        TextCase{"EmptyTextHasNoLines", "", {}, ""},
        TextCase{"CrLfLinesStayAsTheyAre", "a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
        TextCase{"LoneLfAndLoneCrEndLinesToo", "a\nb\rc\r\n", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        TextCase{"CrAtTheEndEndsTheLastLine", "a\r", {"a"}, "a\r\n"},
        TextCase{"BlankLinesAreLines", "\r\n\r\na\r\n\n", {"", "", "a", ""}, "\r\n\r\na\r\n\r\n"},
        TextCase{"ALastLineWithoutBreakStaysWithout", "a\r\nb", {"a", "b"}, "a\r\nb"},
        // ソ and 表 end in the byte of '\'; a lead byte takes whatever follows.
        TextCase{"TwoByteCharactersStayWhole", "\x83\x5C\r\n\x95\x5C", {"\x83\x5C", "\x95\x5C"},
                 "\x83\x5C\r\n\x95\x5C"},
        TextCase{"ALeadByteTakesTheBreakAfterIt", "x\x81\r\ny\r\n", {"x\x81\r", "y"},
                 "x\x81\r\r\ny\r\n"},
        TextCase{"ALeadByteAtTheEndStays", "x\x81", {"x\x81"}, "x\x81"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineList, InsertingOnTopKeepsTheUnbrokenLastLine) {
  LineList list;
  list.SetText("a\r\nb");
  list.Insert(0, "new");
  EXPECT_EQ(list.Text(), "new\r\na\r\nb");
}

TEST(LineList, AppendingOrDeletingTheLastLineGivesEveryLineABreak) {
  LineList appended;
  appended.SetText("a\r\nb");
  appended.Insert(99, "c");  // beyond the end: appends
  EXPECT_EQ(appended.Text(), "a\r\nb\r\nc\r\n");

  LineList trimmed;
  trimmed.SetText("a\r\nb\r\nc");
  trimmed.Delete(2);
  EXPECT_EQ(trimmed.Text(), "a\r\nb\r\n");
  trimmed.Delete(5);  // no such line
  EXPECT_EQ(trimmed.Text(), "a\r\nb\r\n");

  LineList middle;
  middle.SetText("a\r\nb\r\nc");
  middle.Delete(1);
  EXPECT_EQ(middle.Text(), "a\r\nc");
}

TEST(LineList, ClearForgetsTheUnbrokenLastLine) {
  LineList list;
  list.SetText("a");
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  list.Insert(0, "b");
  EXPECT_EQ(list.Text(), "b\r\n");
}

class EventLog : public LineListObserver {
 public:
  void LineInserted(std::size_t index) override { events.push_back("+" + std::to_string(index)); }
  void LineDeleted(std::size_t index) override { events.push_back("-" + std::to_string(index)); }
  void LinesReset() override { events.push_back("reset"); }
  void UpdateStarted() override { events.push_back("begin"); }
  void UpdateEnded() override { events.push_back("end"); }
  std::vector<std::string> events;
};

TEST(LineList, ReportsToItsObserverWhatChanged) {
  LineList list;
  EventLog log;
  list.SetObserver(&log);
  list.SetText("a\r\nb\r\n");
  list.Insert(0, "top");
  list.Insert(50, "end");  // reported at the index it really got
  list.Delete(1);
  list.Delete(9);  // nothing to delete, nothing reported
  list.Clear();
  EXPECT_EQ(log.events, (std::vector<std::string>{"reset", "+0", "+3", "-1", "reset"}));
}

TEST(LineList, ReportsToItsObserverWhereABatchOfChangesBeginsAndEnds) {
  LineList list;
  EventLog log;
  list.SetObserver(&log);
  list.BeginUpdate();
  list.Insert(0, "a");
  {
    const LineListUpdate inner(list);  // nested: no second begin or end
    list.Insert(0, "b");
    list.Delete(1);
  }
  list.Insert(1, "c");
  list.EndUpdate();
  list.EndUpdate();  // one too many: nothing to end
  {
    const LineListUpdate alone(list);
  }
  EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "+0", "+0", "-1", "+1", "end", "begin", "end"}));
  EXPECT_EQ(list.Text(), "b\r\nc\r\n");
}

}  // namespace
