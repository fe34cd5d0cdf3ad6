// The list view on Qt: a QTableView over a model of our own, which holds no
// text: Qt asks it for the cells it paints, and it asks the TListView (whose
// cache keeps the owner's bytes), converting them to QString there. Rows of
// one height, so Qt lays out 100,000 of them without asking for any; no
// vertical header, no grid, no editing, no sorting, no search by typing.

#include "platform/forms/list_view.h"

#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace {

// The rows and columns as Qt sees them. Their numbers are the model's own,
// changed between Qt's begin and end calls, as Qt requires.
class RowsModel : public QAbstractTableModel {
 public:
  RowsModel(TListView& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }

  QVariant data(const QModelIndex& index, int role) const override {
    // Only the text goes to the owner; the other roles Qt asks for are the style's.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return ToQString(list_.CellText(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column())));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_) return {};
    return ToQString(list_.ColumnCaption(static_cast<std::size_t>(section)));
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
  }

  void AddColumn() {
    beginInsertColumns({}, columns_, columns_);
    ++columns_;
    endInsertColumns();
  }

  void SetCount(int count) {
    if (count > rows_) {
      beginInsertRows({}, rows_, count - 1);
      rows_ = count;
      endInsertRows();
    } else if (count < rows_) {
      beginRemoveRows({}, count, rows_ - 1);
      rows_ = count;
      endRemoveRows();
    }
  }

  void Reset(int count) {
    beginResetModel();
    rows_ = count;
    endResetModel();
  }

  void InsertAtTop(int count) {
    beginInsertRows({}, 0, count - 1);
    rows_ += count;
    endInsertRows();
  }

 private:
  TListView& list_;
  int rows_ = 0;
  int columns_ = 0;
};

class ListViewWidget : public QTableView {
 public:
  ListViewWidget(TListView& list, QWidget* parent) : QTableView(parent), list_(list), rows_(new RowsModel(list, this)) {
    setModel(rows_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Per row, as a report view scrolls: the scroll bar's value is the top row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);  // Tab goes on to the next control
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    QHeaderView& header = *horizontalHeader();
    header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header.setHighlightSections(false);
    header.setSectionsClickable(false);  // nothing is sorted
    header.setStretchLastSection(false);
    header.setSectionResizeMode(QHeaderView::Interactive);
    // A double click on a divider fits the column to the rows in view, not
    // to the first thousand rows.
    header.setResizeContentsPrecision(0);
    FitRowHeight();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { list_.SelectionChangedByUser(SelectedRow()); });
  }

  RowsModel& Rows() { return *rows_; }

  std::optional<std::size_t> SelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return static_cast<std::size_t>(rows.first().row());
  }

  // Selects `row` and makes it current, scrolling only where asked to.
  void ShowSelection(std::optional<std::size_t> row, bool into_view) {
    if (!row) {
      selectionModel()->clearSelection();
      return;
    }
    const QModelIndex index = rows_->index(static_cast<int>(*row), 0);
    const bool scrolls = hasAutoScroll();
    setAutoScroll(into_view);  // a new current row would be scrolled to
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setAutoScroll(scrolls);
    if (into_view) scrollTo(index);
  }

  std::size_t TopRow() const { return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value())); }

  void ShowTopRow(std::size_t row) {
    // The scroll bar's range takes in the rows just added first.
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(static_cast<int>(row));
  }

  TPoint RowScreenPoint(std::size_t row) {
    const QModelIndex index = rows_->index(static_cast<int>(row), 0);
    scrollTo(index);
    const QRect cell = visualRect(index);
    const QPoint corner = viewport()->mapToGlobal(QPoint(std::max(cell.left(), 0), cell.bottom()));
    return {corner.x(), corner.y()};
  }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse) {
      list_.ContextKeyPressed();
      return;
    }
    // A click's comes through the rows' area (the viewport), in its
    // coordinates; Qt drops those of the header and the scroll bars.
    const int row = rowAt(event->pos().y());
    list_.RightClicked(row < 0 ? std::nullopt : std::optional<std::size_t>(row),
                       {event->globalPos().x(), event->globalPos().y()});
  }

  void keyPressEvent(QKeyEvent* event) override {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The menu key comes as a context menu event of the window system's;
    // Shift+F10, which Windows users press for it, does not.
    if (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
      list_.ContextKeyPressed();
      event->accept();
      return;
    }
    // Enter is the row's, not the form's default button's.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
      list_.ActivateRequested();
      event->accept();
      return;
    }
    // The whole row, where Qt would copy the current cell.
    if (event->matches(QKeySequence::Copy)) {
      list_.CopyPressed();
      event->accept();
      return;
    }
    QTableView::keyPressEvent(event);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QTableView::mouseDoubleClickEvent(event);
    // The press before selected the row.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
      list_.ActivateRequested();
    }
  }

  // Qt would read row after row of the owner's looking for the typed text.
  void keyboardSearch(const QString&) override {}

  void changeEvent(QEvent* event) override {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) FitRowHeight();
  }

 private:
  // One line of the font and a little room, as a report view's rows.
  void FitRowHeight() { verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4); }

  TListView& list_;
  RowsModel* rows_;
};

ListViewWidget& WidgetOf(const TListView& list) { return static_cast<ListViewWidget&>(*qt_forms::WidgetOf(list)); }

int QtCount(std::size_t count) { return static_cast<int>(count); }

}  // namespace

TListView::TListView(TWinControl* parent) : TControl(parent, parent) {
  impl_ = std::make_unique<Impl>(this, new ListViewWidget(*this, qt_forms::ClientOf(*parent)));
}

void TListView::ShowColumnAdded(std::size_t column) {
  ListViewWidget& view = WidgetOf(*this);
  view.Rows().AddColumn();
  view.horizontalHeader()->resizeSection(static_cast<int>(column), columns_[column].width);
}

int TListView::ShownColumnWidth(std::size_t column) const {
  return WidgetOf(*this).horizontalHeader()->sectionSize(static_cast<int>(column));
}

void TListView::ShowRowCount(std::size_t count) { WidgetOf(*this).Rows().SetCount(QtCount(count)); }

void TListView::ShowRowsReset() { WidgetOf(*this).Rows().Reset(QtCount(row_count_)); }

void TListView::ShowRowsInsertedAtTop(std::size_t count) { WidgetOf(*this).Rows().InsertAtTop(QtCount(count)); }

void TListView::ShowSelection(std::optional<std::size_t> row, bool into_view) {
  WidgetOf(*this).ShowSelection(row, into_view);
}

std::size_t TListView::ShownTopRow() const { return WidgetOf(*this).TopRow(); }

void TListView::ShowTopRow(std::size_t row) { WidgetOf(*this).ShowTopRow(row); }

TPoint TListView::RowScreenPoint(std::size_t row) { return WidgetOf(*this).RowScreenPoint(row); }
