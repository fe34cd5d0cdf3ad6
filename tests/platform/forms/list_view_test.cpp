// The list view with the toolkit of the build, driven as a user would: the
// cells it shows are the owner's, in CP932, asked only for the rows in
// view; the owner's announcements keep the selection on its data row; a
// right click, the menu key and Shift+F10 ask for a row's context menu;
// a double click and Enter activate a row; Ctrl+C copies it.

#include "platform/forms/list_view.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "support/box_recorder.h"
#include "support/form_driver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::Click;
using testing_support::ClickBelowTheRows;
using testing_support::ClickRow;
using testing_support::Key;
using testing_support::PaintNow;
using testing_support::PressKey;
using testing_support::RowsInView;
using testing_support::ShownCellText;
using testing_support::ShownRowCount;
using testing_support::ShownSelectedRow;
using testing_support::Sjis;
using testing_support::TopRow;

// The cells of the owner's data row number `serial`, in UTF-8: what the
// list must show for it.
std::string Cell(int serial, std::size_t column) {
  // Serial 6, an even one, gives 第6件, 03-1006 and 佐藤様(携帯). The first cell differs for every
  // serial, so a test can tell by it which data row is shown; the second repeats after 9000
  // serials.
  switch (column) {
    case 0: return "第" + std::to_string(serial) + "件";
    case 1: return "03-" + std::to_string(1000 + serial % 9000);
    default: return serial % 2 ? "山田商店" : "佐藤様(携帯)";
  }
}

// One call of OnContextPopup, kept with its arguments so that a test can compare both the row and
// the point, and count the calls.
struct Popup {
  std::size_t row;
  TPoint at;
};

// A form with a list of three columns over the owner's rows: each row a
// serial number, its cells made from it, newest (highest) first.
class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() : form_(TBorderStyle::SizeableNoIcons) {
    form_.SetCaption("list view test");
    form_.SetClientSize(420, 240);
    // The fixture keeps only a plain pointer and never deletes the list; the form is handed to it
    // at construction.
    list_ = new TListView(&form_);
    list_->SetBounds(8, 8, 404, 224);
    list_->AddColumn(Sjis("受付番号"), 90);
    list_->AddColumn(Sjis("電話番号"), 110);
    list_->AddColumn(Sjis("名前"), 150);
    // The row is noted before the cell is read, so a request for a row the owner lacks is recorded
    // too; at() then throws instead of reading past the end.
    list_->OnData = [this](std::size_t row, std::size_t column) {
      asked_.push_back(row);
      return Sjis(Cell(rows_.at(row), column));
    };
    list_->OnSelectItem = [this] { ++select_events_; };
    list_->OnContextPopup = [this](std::size_t row, TPoint at) { popups_.push_back({row, at}); };
    list_->OnItemActivate = [this](std::size_t row) { activated_.push_back(row); };
  }

  // The owner's rows become `count` new ones, the newest first.
  void MakeRows(std::size_t count) {
    // The serial counter is not set back here, so a second filling never repeats a serial. Five
    // rows and then four more give 5 to 1 first and then 9 to 6, which lets a stale cell be told
    // from a new one.
    rows_.clear();
    for (std::size_t i = 0; i < count; ++i) rows_.push_front(next_serial_++);
  }

  // And the list hears of them.
  void Fill(std::size_t count) {
    // The owner's rows change before the list is told, so that a cell asked for during SetRowCount
    // is already there to be read.
    MakeRows(count);
    list_->SetRowCount(count);
  }

  // Call this after filling the list. A failed ASSERT here returns from this helper only, and the
  // test that called it goes on. The painting at the end means that the first requests for cells
  // are in asked_ when it returns.
  void ShowActive() {
    form_.Show();
    ASSERT_TRUE(testing_support::Activate(form_));
    PaintNow(form_);
  }

  // The rows the list shows of `first` on, as the owner's serials.
  ::testing::AssertionResult ShowsOwnersRows(std::size_t first, std::size_t count) {
    // Stops at the first cell that differs and names it. Both sides are UTF-8. A count of 0
    // succeeds without a look, and a row beyond the owner's makes at() throw.
    for (std::size_t row = first; row < first + count; ++row) {
      for (std::size_t column = 0; column < 3; ++column) {
        const std::string shown = ShownCellText(*list_, row, column);
        if (shown != Cell(rows_.at(row), column)) {
          return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << shown
                                               << "\" where \"" << Cell(rows_.at(row), column) << "\" was due";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  TForm form_;
  TListView* list_;
  std::deque<int> rows_;
  // Serials start at 1, which leaves 0 free to stand for "no row" in the insertion test.
  int next_serial_ = 1;
  // One entry for each cell asked, not for each row: a row painted once with its three columns
  // appears three times.
  std::vector<std::size_t> asked_;
  int select_events_ = 0;
  std::vector<Popup> popups_;
  std::vector<std::size_t> activated_;
};

TEST_F(ListViewTest, ShowsTheOwnersCellsUnderTheColumnsCaptions) {
  Fill(6);
  ShowActive();
  // The expected captions are UTF-8, as ShownColumns gives them, while ColumnCaption further down
  // hands back the CP932 text that was put in.
  const std::vector<testing_support::ShownColumn> header = {{"受付番号", 90}, {"電話番号", 110}, {"名前", 150}};
  EXPECT_EQ(testing_support::ShownColumns(*list_), header);
  EXPECT_EQ(list_->ColumnWidth(0), 90);
  EXPECT_EQ(list_->ColumnWidth(2), 150);
  EXPECT_EQ(list_->ColumnCaption(1), Sjis("電話番号"));
  EXPECT_EQ(ShownRowCount(*list_), 6u);
  EXPECT_TRUE(ShowsOwnersRows(0, 6));
  EXPECT_EQ(ShownCellText(*list_, 0, 0), "第6件") << "the newest row on top";
}

TEST_F(ListViewTest, CellThatCannotBeReadIsEmptyAndShowsNoBox) {
  BoxRecorder boxes;
  Fill(3);
  // Takes the place of the fixture's handler before the first painting. Only row 1, column 2
  // throws; the checks below look at its neighbour in the same row and at the same column one row
  // on, to see that the failure stays in its own cell.
  list_->OnData = [this](std::size_t row, std::size_t column) -> std::string {
    if (row == 1 && column == 2) throw std::runtime_error("row gone");
    return Sjis(Cell(rows_.at(row), column));
  };
  ShowActive();
  EXPECT_EQ(ShownCellText(*list_, 1, 2), "");
  EXPECT_EQ(ShownCellText(*list_, 1, 1), Cell(rows_[1], 1));
  EXPECT_EQ(ShownCellText(*list_, 2, 2), Cell(rows_[2], 2));
  EXPECT_TRUE(boxes.boxes.empty()) << "a box shown while the list paints would be painted over and over";
}

// A journal of 100,000 calls: showing it and scrolling to its end asks for
// the rows in view only, each once while it stays there.
TEST_F(ListViewTest, AsksOnlyForTheRowsInViewOfAHundredThousand) {
  Fill(100000);
  ShowActive();
  const std::size_t in_view = RowsInView(*list_);
  // These two bounds guard the checks that follow: with a view of no rows, or of thousands, the
  // limits derived from it would prove nothing.
  ASSERT_GT(in_view, 3u);
  ASSERT_LT(in_view, 50u);
  const std::set<std::size_t> first(asked_.begin(), asked_.end());
  ASSERT_FALSE(first.empty()) << "nothing was painted";
  // Index in_view itself is allowed, for a row that shows only in part at the bottom. With 10 rows
  // in view, rows 0 to 8 must have been asked for, 9 and 10 may have been, and 11 fails.
  EXPECT_LE(*first.rbegin(), in_view) << "only the rows in view";
  for (std::size_t row = 0; row + 1 < in_view; ++row) EXPECT_TRUE(first.count(row)) << "row " << row << " in view";
  // first holds distinct rows and asked_ holds cells, so the two agree only if no cell was asked
  // for twice: 11 rows make exactly 33 requests.
  EXPECT_EQ(asked_.size(), first.size() * 3) << "each row's cells once";

  // Serves twice: as the count that a second painting must not raise, and as the offset where the
  // requests made after scrolling begin.
  const std::size_t asked_before = asked_.size();
  PaintNow(form_);
  EXPECT_EQ(asked_.size(), asked_before) << "painted again from the cache";

  testing_support::ScrollToEnd(*list_);
  PaintNow(form_);
  EXPECT_GE(TopRow(*list_) + in_view, 100000u) << "at the end";
  const std::set<std::size_t> later(asked_.begin() + static_cast<std::ptrdiff_t>(asked_before), asked_.end());
  ASSERT_FALSE(later.empty());
  // The same allowance of one partly shown row, at the other end: with 10 rows in view nothing
  // below row 99989 may be asked for.
  EXPECT_GE(*later.begin(), 100000 - in_view - 1) << "only the rows in view at the end";
  // Two views of at most in_view + 1 rows each, so scrolling to the end may not touch the rows
  // between.
  EXPECT_LE(first.size() + later.size(), 2 * (in_view + 1));
  EXPECT_TRUE(ShowsOwnersRows(100000 - 3, 3));
}

// Typing in a table of 100,000 rows looks for nothing: a search would read
// the owner's rows one after the other.
TEST_F(ListViewTest, TypingReadsNoRowsAndSelectsNothing) {
  Fill(100000);
  ShowActive();
  list_->SetSelected(1);
  const std::size_t asked_before = asked_.size();
  // Taken after SetSelected, whose own event must not count against the typing.
  const int events = select_events_;
  testing_support::TypeText(*list_, "z9");
  PaintNow(form_);
  // Leaves room for one repainting of the whole view, three cells a row; with 10 rows in view that
  // is 33 requests, far fewer than a search through the table would make.
  EXPECT_LE(asked_.size(), asked_before + 3 * (RowsInView(*list_) + 1));
  EXPECT_EQ(list_->Selected(), 1u);
  EXPECT_EQ(ShownSelectedRow(*list_), 1u);
  EXPECT_EQ(select_events_, events);
}

// The newest call comes on top while the window is open.
struct InsertCase {
  const char* name;
  std::size_t rows;
  std::size_t top;                      // the first row in view before
  std::optional<std::size_t> selected;  // before
  std::size_t inserted;
  // Stays 0 when the view was at the top, so that new rows appear; otherwise it is top plus
  // inserted, as 100 + 3 = 103, so that the view does not move.
  std::size_t top_after;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }
};

// Adds the parameter to the shared fixture. It needs a class of its own because GoogleTest wants
// one fixture class for each suite, and ListViewTest already serves the tests without parameters.
class InsertRowsAtTop : public ListViewTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertRowsAtTop, KeepsTheSelectedDataRowAndTheRowsInView) {
  const InsertCase& c = GetParam();
  Fill(c.rows);
  ShowActive();
  // Scrolling comes before selecting, because selecting a row out of view scrolls the list to it.
  // The second check of TopRow catches a case whose selected row lies outside the view.
  testing_support::ScrollToRow(*list_, c.top);
  ASSERT_EQ(TopRow(*list_), c.top);
  list_->SetSelected(c.selected);
  ASSERT_EQ(TopRow(*list_), c.top) << "the selected row must be in view already";
  // Serials are noted before the insertion, which shifts every index. With 300 rows, row 102 holds
  // serial 198; after three insertions the same serial is at row 105.
  const int selected_serial = c.selected ? rows_[*c.selected] : 0;
  // The test of the size is for the case that starts empty, where there is no row 0 to read.
  const int top_serial = c.top < rows_.size() ? rows_[c.top] : 0;
  const int events = select_events_;

  // As an owner must, the test puts the rows into its own data first and then announces them.
  // Unlike MakeRows, this keeps the old rows.
  for (std::size_t i = 0; i < c.inserted; ++i) rows_.push_front(next_serial_++);
  list_->InsertRowsAtTop(c.inserted);
  // Drops what was asked for up to now, so that the search below finds only requests made by the
  // painting.
  asked_.clear();
  PaintNow(form_);
  // Only a view at the top can show the new rows; when scrolled down they come in above it and
  // need no painting.
  if (c.top == 0) {
    // Painted: every row in view is another one now.
    for (std::size_t row = 0; row < c.inserted; ++row) {
      EXPECT_NE(std::find(asked_.begin(), asked_.end(), row), asked_.end()) << "new row " << row << " painted";
    }
  }

  EXPECT_EQ(ShownRowCount(*list_), c.rows + c.inserted);
  const std::optional<std::size_t> expected =
      c.selected ? std::optional(*c.selected + c.inserted) : std::nullopt;
  EXPECT_EQ(list_->Selected(), expected);
  EXPECT_EQ(ShownSelectedRow(*list_), expected);
  if (expected) {
    EXPECT_EQ(ShownCellText(*list_, *expected, 0), Cell(selected_serial, 0)) << "the same data row";
  }
  // The selected index has changed, but its data row has not, and OnSelectItem must stay silent
  // for that.
  EXPECT_EQ(select_events_, events) << "the selection did not go to another row";
  EXPECT_EQ(TopRow(*list_), c.top_after);
  if (c.top > 0) {
    EXPECT_EQ(ShownCellText(*list_, TopRow(*list_), 0), Cell(top_serial, 0)) << "the same row on top";
  }
  // Checks the new rows and up to two old ones behind them, where a wrong shift would show. The
  // minimum covers the case that began empty and has just its two new rows.
  EXPECT_TRUE(ShowsOwnersRows(0, std::min(c.inserted + 2, rows_.size())));
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertRowsAtTop,
    ::testing::Values(InsertCase{"AtTheTopTheNewRowsComeIntoView", 50, 0, 3, 2, 0},
                      InsertCase{"ScrolledDownTheSameRowsStayInView", 300, 100, 102, 3, 103},
                      InsertCase{"WithoutASelectionNoneComes", 20, 0, std::nullopt, 1, 0},
                      InsertCase{"IntoAnEmptyList", 0, 0, std::nullopt, 2, 0}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

// Rows that come or go at the end.
struct CountCase {
  const char* name;
  std::size_t rows;
  std::optional<std::size_t> selected;
  std::size_t count;
  std::optional<std::size_t> selected_after;
  // 1 where the selection is lost, 0 where it stays on its row.
  int select_events;
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class SetRowCount : public ListViewTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SetRowCount, KeepsTheSelectionOnlyWhereItsRowStays) {
  const CountCase& c = GetParam();
  Fill(c.rows);
  ShowActive();
  list_->SetSelected(c.selected);
  const int events = select_events_;

  // Shrinking drops rows from the back, so the remaining ones keep their index and serial. Growing
  // appends zeros, which the next line replaces.
  rows_.resize(c.count);
  // Negative serials cannot meet those that Fill gave out: growing from 4 to 9 adds -4 to -8. The
  // cast comes before the minus because negating an unsigned index would wrap around.
  for (std::size_t row = c.rows; row < c.count; ++row) rows_[row] = -static_cast<int>(row);
  list_->SetRowCount(c.count);
  PaintNow(form_);

  EXPECT_EQ(ShownRowCount(*list_), c.count);
  EXPECT_EQ(list_->RowCount(), c.count);
  EXPECT_EQ(list_->Selected(), c.selected_after);
  EXPECT_EQ(ShownSelectedRow(*list_), c.selected_after);
  EXPECT_EQ(select_events_ - events, c.select_events);
  // Five rows reach the first added one when 4 grow to 9, at row 4. With a count of 0 there is
  // nothing to compare.
  EXPECT_TRUE(ShowsOwnersRows(0, std::min<std::size_t>(c.count, 5)));
}

// The selection survives when its index is below the new count: row 2 of 8 stays when 5 are left,
// row 6 goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetRowCount,
    ::testing::Values(CountCase{"FewerRowsBelowTheSelectedOne", 8, 2, 5, 2, 0},
                      CountCase{"TheSelectedRowGoes", 8, 6, 5, std::nullopt, 1},
                      CountCase{"MoreRowsAtTheEnd", 4, 3, 9, 3, 0},
                      CountCase{"ToNone", 8, 0, 0, std::nullopt, 1}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(ListViewTest, NoRowsAndBackShowsTheRowsOfNow) {
  Fill(5);
  ShowActive();
  list_->SetSelected(3);
  // Only the list's count goes to 0 here; the owner's five rows stay until Fill replaces them.
  // Index 3 is valid again among the four new rows, yet the old selection must not come back.
  list_->SetRowCount(0);
  PaintNow(form_);
  EXPECT_EQ(ShownRowCount(*list_), 0u);
  EXPECT_EQ(ShownSelectedRow(*list_), std::nullopt);

  Fill(4);  // other rows than before, at the same indexes
  PaintNow(form_);
  EXPECT_EQ(ShownRowCount(*list_), 4u);
  EXPECT_TRUE(ShowsOwnersRows(0, 4));
  EXPECT_EQ(list_->Selected(), std::nullopt);
  EXPECT_EQ(ShownSelectedRow(*list_), std::nullopt);
}

TEST_F(ListViewTest, ResetShowsEveryRowAnewFromTheTopWithNothingSelected) {
  Fill(200);
  ShowActive();
  testing_support::ScrollToRow(*list_, 50);
  list_->SetSelected(55);
  const int events = select_events_;

  // Row 55 held serial 145 and now holds 295. The index still exists among the 150 rows, but a
  // reset drops the selection all the same, where SetRowCount would have kept it.
  MakeRows(150);  // every row another, fewer of them
  list_->ResetRows(150);
  PaintNow(form_);

  EXPECT_EQ(ShownRowCount(*list_), 150u);
  EXPECT_EQ(TopRow(*list_), 0u);
  EXPECT_EQ(list_->Selected(), std::nullopt);
  EXPECT_EQ(ShownSelectedRow(*list_), std::nullopt);
  EXPECT_EQ(select_events_ - events, 1);
  EXPECT_TRUE(ShowsOwnersRows(0, 5));
  EXPECT_TRUE(ShowsOwnersRows(55, 2)) << "rows asked for before the reset are asked again";
}

TEST_F(ListViewTest, SelectionChangesAreReportedOnce) {
  Fill(6);
  ShowActive();
  ClickRow(*list_, 2, Click::Left);
  EXPECT_EQ(list_->Selected(), 2u);
  // The counts in this test run on from 0, so this also shows that filling and showing the list
  // raised no event.
  EXPECT_EQ(select_events_, 1);
  ClickRow(*list_, 2, Click::Left);
  EXPECT_EQ(select_events_, 1) << "the same row again";

  list_->SetSelected(4);
  EXPECT_EQ(ShownSelectedRow(*list_), 4u);
  EXPECT_EQ(select_events_, 2);
  // An index past the end is taken as no selection, not as the last row, and is reported as one
  // change.
  list_->SetSelected(9);  // no such row
  EXPECT_EQ(list_->Selected(), std::nullopt);
  EXPECT_EQ(ShownSelectedRow(*list_), std::nullopt);
  EXPECT_EQ(select_events_, 3);
}

TEST_F(ListViewTest, SelectingARowOutOfViewScrollsToIt) {
  Fill(300);
  ShowActive();
  list_->SetSelected(200);
  // Together the two checks place row 200 within the rows in view, without asking where in the
  // view it lands.
  EXPECT_LE(TopRow(*list_), 200u);
  EXPECT_GT(TopRow(*list_) + RowsInView(*list_), 200u);
}

// The context menu of a row, by the mouse.
enum class Where { Row, BelowTheRows, Header };

struct RightClickCase {
  const char* name;
  std::optional<std::size_t> selected;  // before
  Where where;
  std::size_t row;  // the row clicked, for Where::Row
  std::optional<std::size_t> selected_after;
  // Counted from after the case's own SetSelected, so it is the click's doing alone: 0 on the row
  // already selected and on the header.
  int select_events;
  friend void PrintTo(const RightClickCase& c, std::ostream* os) { *os << c.name; }
};

class RightClick : public ListViewTest, public ::testing::WithParamInterface<RightClickCase> {};

TEST_P(RightClick, SelectsTheRowUnderTheCursorAndAsksForItsMenu) {
  const RightClickCase& c = GetParam();
  Fill(5);
  ShowActive();
  list_->SetSelected(c.selected);
  const int events = select_events_;

  // Each helper returns the point where it clicked, which the request must carry unchanged.
  TPoint at;
  switch (c.where) {
    case Where::Row: at = ClickRow(*list_, c.row, Click::Right); break;
    case Where::BelowTheRows: at = ClickBelowTheRows(*list_, Click::Right); break;
    case Where::Header: at = testing_support::ClickHeader(*list_, Click::Right); break;
  }

  EXPECT_EQ(list_->Selected(), c.selected_after);
  EXPECT_EQ(ShownSelectedRow(*list_), c.selected_after);
  EXPECT_EQ(select_events_ - events, c.select_events);
  if (c.where == Where::Row) {
    // ASSERT, not EXPECT, because the lines below index into the vector.
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].row, c.row);
    EXPECT_EQ(popups_[0].at.X, at.X);
    EXPECT_EQ(popups_[0].at.Y, at.Y);
  } else {
    // Below the rows the click still clears the selection, but there is no row to name, so no
    // request is made.
    EXPECT_TRUE(popups_.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RightClick,
    ::testing::Values(RightClickCase{"OnARowWithNothingSelected", std::nullopt, Where::Row, 2, 2, 1},
                      RightClickCase{"OnAnotherRowThanTheSelectedOne", 0, Where::Row, 3, 3, 1},
                      RightClickCase{"OnTheSelectedRow", 1, Where::Row, 1, 1, 0},
                      RightClickCase{"BelowTheLastRowClearsTheSelection", 1, Where::BelowTheRows, 0, std::nullopt, 1},
                      RightClickCase{"OnTheHeaderLeavesTheRowsAlone", 1, Where::Header, 0, 1, 0}),
    [](const ::testing::TestParamInfo<RightClickCase>& info) { return std::string(info.param.name); });

// The context menu of the selected row, by the keyboard.
struct ContextKeyCase {
  const char* name;
  Key key;
  std::size_t rows;
  std::optional<std::size_t> selected;
  friend void PrintTo(const ContextKeyCase& c, std::ostream* os) { *os << c.name; }
};

class ContextKey : public ListViewTest, public ::testing::WithParamInterface<ContextKeyCase> {};

TEST_P(ContextKey, AsksForTheSelectedRowsMenuAtThatRow) {
  const ContextKeyCase& c = GetParam();
  Fill(c.rows);
  ShowActive();
  // SetSelected brings the row into view, so the list must be scrolled back for the key to meet a
  // row that is out of view. In the list of 300 that is row 250.
  if (c.selected) {
    list_->SetSelected(*c.selected);
    // The user scrolled back to the top since.
    testing_support::ScrollToRow(*list_, 0);
  }

  PressKey(*list_, c.key);

  // Without a selection the key asks for nothing; the checks below read *c.selected and must not
  // be reached.
  if (!c.selected) {
    EXPECT_TRUE(popups_.empty());
    return;
  }
  ASSERT_EQ(popups_.size(), 1u);
  EXPECT_EQ(popups_[0].row, *c.selected);
  EXPECT_EQ(list_->Selected(), c.selected);
  // At the row, which came into view for it.
  const TRect row = testing_support::RowScreenRect(*list_, *c.selected);
  // Looked at after the key press: the request has to bring the row into view first, or its point
  // would lie outside the list.
  EXPECT_LE(TopRow(*list_), *c.selected);
  EXPECT_GT(TopRow(*list_) + RowsInView(*list_), *c.selected);
  EXPECT_GE(popups_[0].at.X, row.Left);
  EXPECT_LT(popups_[0].at.X, row.Left + row.Width);
  EXPECT_GE(popups_[0].at.Y, row.Top);
  // The lower edge itself is allowed, so a menu that opens directly under the row passes; the
  // right edge is not.
  EXPECT_LE(popups_[0].at.Y, row.Top + row.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextKey,
    ::testing::Values(ContextKeyCase{"MenuKey", Key::Menu, 6, 2},
                      ContextKeyCase{"ShiftF10", Key::ShiftF10, 6, 4},
                      ContextKeyCase{"ForASelectedRowOutOfView", Key::ShiftF10, 300, 250},
                      ContextKeyCase{"MenuKeyWithNothingSelected", Key::Menu, 6, std::nullopt},
                      ContextKeyCase{"ShiftF10WithNothingSelected", Key::ShiftF10, 6, std::nullopt}),
    [](const ::testing::TestParamInfo<ContextKeyCase>& info) { return std::string(info.param.name); });

// What the owner does with the request: its pop-up menu opens at the row.
TEST_F(ListViewTest, OwnersPopupMenuOpensWhereTheRowAsks) {
  Fill(6);
  auto* menu = new TPopupMenu(&form_);
  menu->Add(Sjis("番号をコピー"));
  // Replaces the fixture's handler but still records the request, so that the point asked for can
  // be compared with the one where the menu opened.
  list_->OnContextPopup = [&](std::size_t row, TPoint at) {
    popups_.push_back({row, at});
    menu->Popup(at);
  };
  ShowActive();
  list_->SetSelected(3);

  // The key press is handed over as an action for the helper to run, and the result is empty if no
  // menu opened.
  const std::optional<TPoint> opened = testing_support::PopupOpenedBy(*menu, [&] { PressKey(*list_, Key::ShiftF10); });

  ASSERT_EQ(popups_.size(), 1u);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->X, popups_[0].at.X);
  EXPECT_EQ(opened->Y, popups_[0].at.Y);
}

TEST_F(ListViewTest, DoubleClickActivatesTheRowClicked) {
  Fill(6);
  ShowActive();
  ClickRow(*list_, 3, Click::Double);
  // Comparing the whole vector shows that there was exactly one activation, as well as which row
  // it named. The same value after the second double click means that it added none.
  EXPECT_EQ(activated_, std::vector<std::size_t>{3});
  EXPECT_EQ(list_->Selected(), 3u);

  ClickBelowTheRows(*list_, Click::Double);
  EXPECT_EQ(activated_, std::vector<std::size_t>{3}) << "no row there";
}

TEST_F(ListViewTest, EnterActivatesTheSelectedRowAndPressesNoButton) {
  Fill(6);
  auto* button = new TButton(&form_, "OK");
  button->SetBounds(300, 210, 75, 25);
  int clicks = 0;
  button->OnClick = [&] { ++clicks; };
  // A form's default button is the one Enter would normally press, so this sets up a rival for the
  // key.
  form_.SetDefaultButton(button);
  ShowActive();

  PressKey(*list_, Key::Enter);
  EXPECT_TRUE(activated_.empty()) << "nothing selected";

  list_->SetSelected(1);
  PressKey(*list_, Key::Enter);
  EXPECT_EQ(activated_, std::vector<std::size_t>{1});
  // Covers both presses: Enter stays with the list even when nothing is selected and no row is
  // activated.
  EXPECT_EQ(clicks, 0);
}

TEST_F(ListViewTest, CtrlCCopiesTheSelectedRowsCellsTabSeparated) {
  Fill(4);
  ShowActive();
  list_->SetSelected(2);
  PressKey(*list_, Key::CtrlC);
  // Row 2 of four holds serial 2, so the text is 第2件, 03-1002 and 佐藤様(携帯) with a tab between them,
  // and neither a tab nor a line break at the end.
  EXPECT_EQ(testing_support::ClipboardText(), Cell(rows_[2], 0) + "\t" + Cell(rows_[2], 1) + "\t" + Cell(rows_[2], 2));
}

}  // namespace
