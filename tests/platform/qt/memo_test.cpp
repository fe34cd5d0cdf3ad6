/*
 * Checks that the text control over a LineList keeps showing that list's lines, one text block per
 * line. Each test builds a list and then a control on it, edits through memo.Lines(), and compares
 * the document's blocks with the list converted by ToQString. A long list is shown only in its
 * first kChunk lines until the view is scrolled to the bottom, so those tests compare with a part
 * of the list. A LineListUpdate groups the edits made while it lives, and the control catches up
 * when it is destroyed, so the final comparison stands after its scope.
 */
#include "platform/qt/call_list_view.h"

#include "platform/qt/qt_text.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using testing_support::Sjis;

namespace {

// What the control shows: one entry per text block.
std::vector<QString> ShownLines(const CallListView& memo) {
  std::vector<QString> shown;
  // block.text() leaves out the block's own end, so a line that was wrongly split shows up as an
  // extra entry.
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
    shown.push_back(block.text());
  return shown;
}

std::vector<QString> ExpectedLines(const LineList& lines) {
  std::vector<QString> expected;
  for (const std::string& line : lines.Lines()) expected.push_back(ToQString(line));
  if (expected.empty()) expected.push_back(QString());  // an empty control still has one empty block
  return expected;
}

// The edit runs on the list after the start lines are loaded, so its indexes count from them: with
// three lines, Insert(3) goes to the end and Delete(2) takes the last.
struct EditCase {
  const char* name;
  std::vector<std::string> start;  // loaded with SetText
  std::function<void(LineList&)> edit;
  // Test names in listings show the case, not its bytes.
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class MemoEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(MemoEdits, ShowsTheLinesOfTheListInOrder) {
  LineList list;
  CallListView memo(list);
  std::string text;
  for (const std::string& line : GetParam().start) text += line + "\r\n";
  memo.Lines().SetText(text);
  GetParam().edit(memo.Lines());
  // The control is compared with the list as it stands after the edit, not with a fixed result. A
  // case therefore proves that the two agree, not what the edit should have done to the list.
  EXPECT_EQ(ShownLines(memo), ExpectedLines(memo.Lines()));
}

// The same edits as one batch of the list's changes, as the datagram handler
// makes them: the control catches up when the batch ends.
TEST_P(MemoEdits, ShowsTheLinesOfTheListAfterTheSameEditsInOneBatch) {
  LineList list;
  CallListView memo(list);
  std::string text;
  for (const std::string& line : GetParam().start) text += line + "\r\n";
  memo.Lines().SetText(text);
  {
    const LineListUpdate batch(memo.Lines());
    GetParam().edit(memo.Lines());
  }
  EXPECT_EQ(ShownLines(memo), ExpectedLines(memo.Lines()));
}

// Newest first: an insert at 0 adds a later line on top, and the highest index is the oldest line.
const std::vector<std::string> kThree = {"2005/06/10 12:00:00 a", "2005/06/10 11:00:00 b", "2005/06/10 10:00:00 c"};

// Each case runs in both tests above, edit by edit and as one batch. Indexes follow the edits
// before them: in TrimAfterInsert the insert makes four lines, so the oldest has moved from index
// 2 to 3, and that is the one deleted.
INSTANTIATE_TEST_SUITE_P(
    Edits, MemoEdits,
    ::testing::Values(
        EditCase{"InsertIntoEmpty", {}, [](LineList& l) { l.Insert(0, "only"); }},
        EditCase{"InsertAtTopTwice", kThree, [](LineList& l) { l.Insert(0, "new"); l.Insert(0, "newer"); }},
        EditCase{"InsertInTheMiddle", kThree, [](LineList& l) { l.Insert(1, "middle"); }},
        EditCase{"InsertAtTheEnd", kThree, [](LineList& l) { l.Insert(3, "last"); }},
        EditCase{"InsertBeyondTheEndAppends", kThree, [](LineList& l) { l.Insert(99, "appended"); }},
        EditCase{"InsertEmptyLine", kThree, [](LineList& l) { l.Insert(1, ""); }},
        EditCase{"DeleteFirst", kThree, [](LineList& l) { l.Delete(0); }},
        EditCase{"DeleteMiddle", kThree, [](LineList& l) { l.Delete(1); }},
        EditCase{"DeleteLast", kThree, [](LineList& l) { l.Delete(2); }},
        EditCase{"DeleteTheOnlyLine", {"only"}, [](LineList& l) { l.Delete(0); }},
        EditCase{"DeleteAllFromTheBottom", kThree, [](LineList& l) { l.Delete(2); l.Delete(1); l.Delete(0); }},
        EditCase{"TrimAfterInsert", kThree, [](LineList& l) { l.Insert(0, "call"); l.Delete(3); }},
        EditCase{"Clear", kThree, [](LineList& l) { l.Clear(); }},
        EditCase{"ClearThenInsert", kThree, [](LineList& l) { l.Clear(); l.Insert(0, "after"); }},
        EditCase{"JapaneseLines", {}, [](LineList& l) {
                   l.Insert(0, Sjis("----起動----"));
                   l.Insert(0, Sjis("2005/06/10 12:00:00 山田商店 03-1234-5678 >北町 中央局"));
                 }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(Memo, TextMatchesTheListAfterManyTopInsertsAndTrims) {
  LineList list;
  CallListView memo(list);
  for (int i = 0; i < 300; ++i) {
    memo.Lines().Insert(0, "call " + std::to_string(i));
    // The trim starts at i = 100, when the insert makes 101 lines and the one at index 100 goes.
    // After that the count is back at 100 each round, and the list ends as call 299 down to call
    // 200.
    if (memo.Lines().Count() > 100) memo.Lines().Delete(memo.Lines().Count() - 1);
  }
  QStringList expected;
  for (const std::string& line : memo.Lines().Lines()) expected.push_back(ToQString(line));
  EXPECT_EQ(memo.toPlainText(), expected.join(u'\n'));
  EXPECT_EQ(memo.document()->blockCount(), 100);
}

std::string NumberedText(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "2005/06/10 12:00:00 line " + std::to_string(i) + "\r\n";
  return text;
}

// Stops at the end of the list, so a count beyond it gives all the lines.
std::vector<QString> FirstLines(const LineList& lines, std::size_t count) {
  std::vector<QString> first;
  for (std::size_t i = 0; i < count && i < lines.Count(); ++i) first.push_back(ToQString(lines[i]));
  return first;
}

// The last check needs three chunks to cover the 2500 lines. With a kChunk below 834 the two
// scrolls would not reach the end.
TEST(Memo, ALongListShowsItsFirstLinesAndMoreAtEachScrollToTheBottom) {
  LineList list;
  CallListView memo(list);
  memo.resize(300, 100);
  memo.show();
  memo.Lines().SetText(NumberedText(2500));
  EXPECT_EQ(ShownLines(memo), FirstLines(memo.Lines(), CallListView::kChunk));
  memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
  EXPECT_EQ(ShownLines(memo), FirstLines(memo.Lines(), 2 * CallListView::kChunk));
  // The maximum is read anew, because the lines added by the first scroll have made the range
  // longer.
  memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
  EXPECT_EQ(ShownLines(memo), ExpectedLines(memo.Lines()));
}

// The fixed indexes suit a kChunk above 100 and no greater than 1500. The insert on top and the
// delete at 100 cancel out, so kChunk lines stay shown, and the last insert at index kChunk comes
// right after the last shown index, kChunk - 1.
TEST(Memo, EditsInsideAndBeyondTheShownLinesKeepTheControlInStep) {
  LineList list;
  CallListView memo(list);
  memo.Lines().SetText(NumberedText(2500));
  memo.Lines().Insert(0, "call");                   // on top, shown
  memo.Lines().Delete(100);                         // the trim, shown
  memo.Lines().Delete(1800);                        // never shown
  memo.Lines().Insert(1500, "hidden");              // never shown
  memo.Lines().Insert(CallListView::kChunk, "at the edge");  // just past the shown lines
  EXPECT_EQ(ShownLines(memo), FirstLines(memo.Lines(), CallListView::kChunk));
  EXPECT_EQ(memo.ShownCount(), CallListView::kChunk);
}

TEST(Memo, LineBreakBytesInsideALineDoNotSplitIt) {
  LineList list;
  CallListView memo(list);
  memo.Lines().Insert(0, "a\nb");
  memo.Lines().Insert(0, "c\rd");
  memo.Lines().Insert(2, "e");
  EXPECT_EQ(memo.document()->blockCount(), 3);
  // A break byte is shown as a space. Were it to start a new block, block numbers would no longer
  // match list indexes, and the Delete(1) below would take half a line instead of "a b".
  EXPECT_EQ(ShownLines(memo), (std::vector<QString>{"c d", "a b", "e"}));
  memo.Lines().Delete(1);
  EXPECT_EQ(ShownLines(memo), (std::vector<QString>{"c d", "e"}));
}

TEST(Memo, TypingChangesNothing) {
  LineList list;
  CallListView memo(list);
  memo.show();
  memo.Lines().Insert(0, Sjis("着信"));
  // With all the text selected, either key would replace or remove the whole of it if the control
  // accepted typing.
  memo.selectAll();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(&memo, &press);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&memo, &del);
  EXPECT_EQ(memo.toPlainText(), ToQString(Sjis("着信")));
}

TEST(Memo, ABatchLeavesTheTextAsItIsUntilItEnds) {
  LineList list;
  CallListView memo(list);
  memo.Lines().SetText(NumberedText(150));
  const std::vector<QString> before = ShownLines(memo);
  {
    const LineListUpdate batch(memo.Lines());
    memo.Lines().Delete(100);
    memo.Lines().Insert(0, "call");
    // The delete and the insert leave the count at 150, so only the texts themselves can tell
    // whether the control has already changed.
    EXPECT_EQ(ShownLines(memo), before);
  }
  EXPECT_EQ(ShownLines(memo), ExpectedLines(memo.Lines()));
}

TEST(Memo, ScrollToTopShowsTheNewestLine) {
  LineList list;
  CallListView memo(list);
  memo.resize(300, 100);
  memo.show();
  for (int i = 0; i < 200; ++i) memo.Lines().Insert(0, "line " + std::to_string(i));
  // Leaves the top first, or the checks below would hold even if ScrollToTop did nothing.
  memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
  ASSERT_GT(memo.verticalScrollBar()->value(), 0);
  memo.ScrollToTop();
  EXPECT_EQ(memo.verticalScrollBar()->value(), 0);
  // Asks which block is really drawn in the viewport's top left corner, beside what the scroll bar
  // says.
  EXPECT_EQ(memo.cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
}

// A call's steps in the handler's order, the trim's scroll between the trim
// and the new line, alone and as one batch.
TEST(Memo, TheTrimsScrollInABatchComesBetweenTheTrimAndTheNewLine) {
  for (const bool batched : {false, true}) {
    LineList list;
    CallListView memo(list);
    memo.resize(300, 100);
    memo.show();
    memo.Lines().SetText(NumberedText(150));
    memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum() / 2);
    ASSERT_GT(memo.verticalScrollBar()->value(), 0);
    {
      // An optional lets one block serve both rounds: the batch, where there is one, ends at the
      // closing brace, before the checks.
      std::optional<LineListUpdate> batch;
      if (batched) batch.emplace(memo.Lines());
      memo.Lines().Delete(100);
      // In the batched round the control's text is still the old one here, yet the view has to be
      // at the top once the batch has ended.
      memo.ScrollToTop();
      memo.Lines().Insert(0, "call");
    }
    EXPECT_EQ(ShownLines(memo), ExpectedLines(memo.Lines())) << "batched " << batched;
    EXPECT_EQ(memo.verticalScrollBar()->value(), 0) << "batched " << batched;
  }
}

}  // namespace
