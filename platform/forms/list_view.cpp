// The toolkit-free part of the list view: the rows' cache and what each of
// the owner's announcements does to it, to the selection and to the rows in
// view; what a right click, the menu key, activation and Ctrl+C do.

#include "platform/forms/list_view.h"

#include "platform/forms/clipboard.h"
#include "platform/forms/error_report.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// Runs a change of the toolkit's rows or selection made by the control itself.
class Showing {
 public:
  explicit Showing(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  ~Showing() { flag_ = was_; }
  Showing(const Showing&) = delete;
  Showing& operator=(const Showing&) = delete;

 private:
  bool& flag_;
  bool was_;
};

std::size_t Distance(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

TListView::~TListView() {
  // The toolkit's part goes while the rows it may still ask for are here.
  impl_.reset();
}

void TListView::AddColumn(std::string_view caption, int width) {
  columns_.push_back({std::string(caption), width});
  // The cached rows lack the new column's cells.
  cache_.clear();
  ShowColumnAdded(columns_.size() - 1);
}

int TListView::ColumnWidth(std::size_t column) const {
  if (column >= columns_.size()) throw std::out_of_range("no such column");
  return ShownColumnWidth(column);
}

void TListView::SetRowCount(std::size_t count) {
  const std::size_t old_count = row_count_;
  if (count == old_count) return;
  row_count_ = count;
  if (count < old_count) std::erase_if(cache_, [count](const auto& entry) { return entry.first >= count; });
  {
    const Showing showing(showing_);
    ShowRowCount(count);
  }
  if (selected_ && *selected_ >= count) {
    Select(std::nullopt);
  }
  ShowOwnSelection();
}

void TListView::ResetRows(std::size_t count) {
  row_count_ = count;
  cache_.clear();
  {
    const Showing showing(showing_);
    ShowRowsReset();
    ShowTopRow(0);
  }
  Select(std::nullopt);
  ShowOwnSelection();
}

void TListView::InsertRowsAtTop(std::size_t count) {
  if (count == 0) return;
  const std::size_t top = ShownTopRow();
  row_count_ += count;
  std::unordered_map<std::size_t, std::vector<std::string>> moved;
  for (auto& [row, cells] : cache_) moved.emplace(row + count, std::move(cells));
  cache_.swap(moved);
  // The same data row, now further down: no other row was selected.
  if (selected_) *selected_ += count;
  {
    const Showing showing(showing_);
    ShowRowsInsertedAtTop(count);
    // Scrolled down, the user is reading those rows; at the top, the
    // newest rows are what the window is for.
    if (top > 0) ShowTopRow(top + count);
  }
  ShowOwnSelection();
}

void TListView::SetSelected(std::optional<std::size_t> row) {
  if (row && *row >= row_count_) row.reset();
  {
    const Showing showing(showing_);
    ShowSelection(row, /*into_view=*/true);
  }
  Select(row);
}

void TListView::Select(std::optional<std::size_t> row) {
  if (row == selected_) return;
  selected_ = row;
  if (OnSelectItem) error_report::Guard(OnSelectItem);
}

void TListView::ShowOwnSelection() {
  const Showing showing(showing_);
  ShowSelection(selected_, /*into_view=*/false);
}

const std::vector<std::string>& TListView::CachedRow(std::size_t row) {
  if (auto found = cache_.find(row); found != cache_.end()) return found->second;
  if (cache_.size() >= kCachedRows) {
    // The rows in view lie together: the one farthest from this row is the
    // one least likely to be asked for again.
    auto farthest = cache_.begin();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
      if (Distance(it->first, row) > Distance(farthest->first, row)) farthest = it;
    }
    cache_.erase(farthest);
  }
  std::vector<std::string> cells(columns_.size());
  if (OnData) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      try {
        cells[column] = OnData(row, column);
      } catch (...) {
        error_report::Log(std::current_exception());
      }
    }
  }
  return cache_.emplace(row, std::move(cells)).first->second;
}

std::string TListView::CellText(std::size_t row, std::size_t column) {
  if (row >= row_count_ || column >= columns_.size()) return {};
  return CachedRow(row)[column];
}

std::string TListView::RowText(std::size_t row) {
  if (row >= row_count_) return {};
  const std::vector<std::string>& cells = CachedRow(row);
  std::string text;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    if (column > 0) text += '\t';
    text += cells[column];
  }
  return text;
}

void TListView::SelectionChangedByUser(std::optional<std::size_t> row) {
  if (showing_) return;
  if (row && *row >= row_count_) row.reset();
  Select(row);
}

void TListView::RightClicked(std::optional<std::size_t> row, TPoint screen_point) {
  if (row && *row >= row_count_) row.reset();
  {
    const Showing showing(showing_);
    ShowSelection(row, /*into_view=*/false);
  }
  Select(row);
  if (row && OnContextPopup) error_report::Guard([&] { OnContextPopup(*row, screen_point); });
}

void TListView::ContextKeyPressed() {
  if (!selected_) return;
  const std::size_t row = *selected_;
  const TPoint at = RowScreenPoint(row);
  if (OnContextPopup) error_report::Guard([&] { OnContextPopup(row, at); });
}

void TListView::ActivateRequested() {
  if (!selected_) return;
  const std::size_t row = *selected_;
  if (OnItemActivate) error_report::Guard([&] { OnItemActivate(row); });
}

void TListView::CopyPressed() {
  if (selected_) clipboard::SetText(RowText(*selected_));
}
