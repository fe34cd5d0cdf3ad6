#pragma once

// A table of text: a list view in report view, with a header of column
// captions over rows of cells, whole rows selected one at a time, and the
// rows' actions: a context menu and activation (double click, Enter).
//
// The rows are the owner's, not the control's: the owner gives their number
// and OnData gives a cell's text (CP932) when the control needs it. Only the
// rows in view are asked for, each once while it stays in a small cache of
// the control's, so that a journal of 100,000 calls shows as fast as one of
// ten. The owner announces every change of its rows (SetRowCount, ResetRows,
// InsertRowsAtTop); between announcements the rows asked for count as
// unchanged.

#include "platform/forms/control.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TListView : public TControl {
 public:
  explicit TListView(TWinControl* parent);
  ~TListView() override;

  // ---- Columns ----
  // Adds a column at the right, its text left-aligned: its caption (CP932)
  // and its width in designed pixels (those of a 96-dpi screen).
  void AddColumn(std::string_view caption, int width);
  std::size_t ColumnCount() const { return columns_.size(); }
  const std::string& ColumnCaption(std::size_t column) const { return columns_.at(column).caption; }
  // The width now, in designed pixels: the user may have dragged the header.
  int ColumnWidth(std::size_t column) const;

  // ---- Rows ----
  // The text of a cell, as CP932 bytes. Without it every cell is empty; an
  // error it throws leaves the cell empty and goes to standard error (it is
  // asked while the control paints, where no message box can wait).
  std::function<std::string(std::size_t row, std::size_t column)> OnData;
  std::size_t RowCount() const { return row_count_; }
  // Rows came or went at the end; the others are as they were. A selected
  // row that is gone is no longer selected.
  void SetRowCount(std::size_t count);
  // Every row may have changed, and their number: nothing stays selected,
  // and the first row comes into view.
  void ResetRows(std::size_t count);
  // `count` new rows came before the first (the newest call on top): the
  // selected row stays selected, its index `count` higher; where the user
  // had scrolled away from the top, the same rows stay in view; at the top,
  // the new rows come into view.
  void InsertRowsAtTop(std::size_t count);

  // ---- Selection ----
  std::optional<std::size_t> Selected() const { return selected_; }
  // Selects a row, brought into view, or none.
  void SetSelected(std::optional<std::size_t> row);
  // The selection went to another row or to none (by the user, by the
  // program, or because its row went); not when the selected row's index
  // only moved with rows inserted above it.
  std::function<void()> OnSelectItem;

  // ---- Row actions ----
  // A context menu is asked for `row`: by a right click on it, which selects
  // it first, with the cursor's place; or by the menu key or Shift+F10 for
  // the selected row, with the place of that row's lower left corner. Both
  // places are screen pixels, where the owner pops up its TPopupMenu. A
  // right click below the last row clears the selection and asks nothing.
  std::function<void(std::size_t row, TPoint screen_point)> OnContextPopup;
  // A double click on a row or Enter on the selected row.
  std::function<void(std::size_t row)> OnItemActivate;
  // A row's cells joined by tabs, as Ctrl+C copies the selected row.
  std::string RowText(std::size_t row);

  // ---- What the toolkit reports; list_view.cpp decides what it does ----
  // A cell's text for the toolkit to show: from the cache, else from OnData.
  std::string CellText(std::size_t row, std::size_t column);
  // The user selected a row or none (a click, the arrow keys).
  void SelectionChangedByUser(std::optional<std::size_t> row);
  // A right click on a row, or below the last row (none).
  void RightClicked(std::optional<std::size_t> row, TPoint screen_point);
  // The menu key or Shift+F10.
  void ContextKeyPressed();
  // A double click on a row (which selected it) or Enter.
  void ActivateRequested();
  // Ctrl+C.
  void CopyPressed();

  // How many rows the cache keeps: a few screens of the tallest.
  static constexpr std::size_t kCachedRows = 256;

 private:
  struct Column {
    std::string caption;
    int width;
  };

  // The toolkit's part (list_view_qt.cpp, list_view_win32.cpp).
  void ShowColumnAdded(std::size_t column);
  int ShownColumnWidth(std::size_t column) const;
  void ShowRowCount(std::size_t count);
  void ShowRowsReset();
  void ShowRowsInsertedAtTop(std::size_t count);
  // Marks the selection; `into_view` also scrolls the row into view.
  void ShowSelection(std::optional<std::size_t> row, bool into_view);
  std::size_t ShownTopRow() const;
  void ShowTopRow(std::size_t row);
  // The screen place of a row's lower left corner, the row scrolled into view.
  TPoint RowScreenPoint(std::size_t row);

  // The selection is now `row`: OnSelectItem when it is another.
  void Select(std::optional<std::size_t> row);
  // Brings the toolkit's selection in line with the control's, which the
  // toolkit may have moved or dropped with the rows.
  void ShowOwnSelection();
  const std::vector<std::string>& CachedRow(std::size_t row);

  std::vector<Column> columns_;
  std::size_t row_count_ = 0;
  std::optional<std::size_t> selected_;
  // While the control itself changes the toolkit's rows and selection, what
  // the toolkit reports of them is its own doing.
  bool showing_ = false;
  std::unordered_map<std::size_t, std::vector<std::string>> cache_;
};
