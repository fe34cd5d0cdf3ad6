/*
 * Drives the forms' Qt widgets as a user would and reads back what they show. A call gets the Qt
 * widget behind a control through QtWidget, then either sends it events or reads its state, its
 * model or its document. Widgets are mapped back to controls through TControl::Impl::Of. Clicks on
 * the list view share ClickAt, while the memo calls share CursorAt and SendContextMenu; both work
 * in viewport coordinates and map to the screen only for the event or the result.
 * PrepareTestDisplay has to come before the application object, and the other calls need it
 * running.
 */
#include "support/form_driver.h"

#include "support/qt_widget.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/list_view.h"
#include "platform/forms/memo.h"
#include "platform/forms/menu.h"
#include "platform/qt/qt_impl.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

#include <cstdlib>
#include <QTextCursor>
#include <QTextLayout>

namespace testing_support {
namespace {

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Gives the bare key only; the held modifier comes from QtModifiers, so the two switches must stay
// in step. Enter maps to Key_Return, the main key, since Qt's Key_Enter is the one on the keypad.
Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::Enter: return Qt::Key_Return;
    case Key::Escape: return Qt::Key_Escape;
    case Key::Tab: return Qt::Key_Tab;
    case Key::Menu: return Qt::Key_Menu;
    case Key::ShiftF10: return Qt::Key_F10;
    case Key::CtrlC: return Qt::Key_C;
  }
  return Qt::Key_unknown;
}

Qt::KeyboardModifiers QtModifiers(Key key) {
  switch (key) {
    case Key::ShiftF10: return Qt::ShiftModifier;
    case Key::CtrlC: return Qt::ControlModifier;
    default: return Qt::NoModifier;
  }
}

QTableView& TableOf(const TListView& list) { return *QtWidget<QTableView>(&list); }

// The index comes from the view's own model, so it can be handed to visualRect or asked for data
// directly.
QModelIndex CellIndex(const TListView& list, std::size_t row, std::size_t column) {
  const QTableView& view = TableOf(list);
  return view.model()->index(static_cast<int>(row), static_cast<int>(column));
}

// A click as the window system delivers it to the widget under the
// cursor; a right button's press is followed by a context menu event, as on
// X11 and Wayland, which goes up to the parents until one takes it.
TPoint ClickAt(QWidget* viewport, QPoint at, Click click) {
  switch (click) {
    case Click::Left:
      QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
      break;
    case Click::Double:
      QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
      break;
    case Click::Right: {
      // The order is press, context menu event, release. The event carries both the viewport point
      // and the same point on the screen.
      QTest::mousePress(viewport, Qt::RightButton, {}, at);
      QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
      QApplication::sendEvent(viewport, &menu);
      QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
      break;
    }
  }
  // Callers get screen coordinates, so a test can compare the clicked point with where a menu
  // opened.
  const QPoint global = viewport->mapToGlobal(at);
  return {global.x(), global.y()};
}

}  // namespace

// Qt reads this variable while the application object is built, so setting it later changes
// nothing. A platform already named in the environment is kept.
void PrepareTestDisplay() {
  // Without a display the widgets run offscreen, so the tests run the same
  // on a desktop and in CI.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void EnterText(TEdit& edit, std::string_view utf8) {
  auto& box = *QtWidget<QLineEdit>(&edit);
  // With everything selected, insert() replaces the old text and validates the result, so a
  // validator and the length limit still apply. An empty `utf8` clears the box.
  box.selectAll();
  box.insert(FromUtf8(utf8));
}

void TypeText(TControl& control, std::string_view utf8) {
  // One key per character; QTest::keyClicks only knows Latin-1.
  QWidget& box = *QtWidget(&control);
  // Goes by UTF-16 unit: a character outside the basic plane, such as U+1F600, arrives as two key
  // presses, one for each surrogate. The text travels in the event, as the key code is unknown.
  for (QChar ch : FromUtf8(utf8)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&box, &release);
  }
}

std::string ShownText(const TEdit& edit) { return QtWidget<QLineEdit>(&edit)->text().toStdString(); }

void ClickControl(TControl& control) {
  QWidget& widget = *QtWidget(&control);
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
}

void PressKey(TControl& control, Key key) {
  QWidget& widget = *QtWidget(&control);
  widget.setFocus();
  if (key == Key::Menu) {
    // The window system sends the focus widget a context menu event for the
    // menu key, ahead of the key itself (Qt's xcb and Wayland plug-ins).
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, widget.rect().center(),
                           widget.mapToGlobal(widget.rect().center()));
    QApplication::sendEvent(&widget, &menu);
  }
  // For the menu key this follows the context menu event sent above, so the widget gets both, in
  // that order.
  QTest::keyClick(&widget, QtKey(key), QtModifiers(key));
}

const TControl* FocusedControl() { return TControl::Impl::Of(QApplication::focusWidget()); }

// setActiveWindow only starts the change; the wait runs the event loop until the window is active,
// or gives false when its time is up.
bool Activate(TForm& form) {
  QWidget& window = *QtWidget(&form);
  QApplication::setActiveWindow(&window);
  return QTest::qWaitForWindowActive(&window);
}

// Walks Qt's focus chain, which is a ring, starting with `first` itself, so `first` heads the
// result when Tab can reach it.
std::vector<const TControl*> TabOrder(const TControl& first) {
  std::vector<const TControl*> order;
  QWidget* start = QtWidget(&first);
  QWidget* widget = start;
  do {
    const TControl* control = TControl::Impl::Of(widget);
    // The chain also holds widgets that Tab passes over and inner widgets with no control of their
    // own; neither belongs in the order.
    if ((widget->focusPolicy() & Qt::TabFocus) && control) order.push_back(control);
    // The walk normally ends on coming round to `start`; the cap of 1000 controls bounds the
    // result otherwise.
    widget = widget->nextInFocusChain();
  } while (widget != start && order.size() < 1000);
  return order;
}

bool TabStopsOnUncheckedRadioButtons() { return true; }

bool IsDefaultButton(const TButton& button) { return QtWidget<QPushButton>(&button)->isDefault(); }

// pixelSize() is -1 for a font whose size was set in points, so the result is a height only for
// fonts sized in pixels.
int FontHeight(const TControl& control) { return QtWidget(&control)->font().pixelSize(); }

// Measures the text as one line, without wrapping; a text exactly as wide as the label still fits.
bool TextFitsWidth(const TLabel& label) {
  const auto& shown = *QtWidget<QLabel>(&label);
  return shown.fontMetrics().horizontalAdvance(shown.text()) <= shown.width();
}

// Tool windows get no taskbar entry. Qt::Tool is several bits and testFlag wants them all, so a
// plain dialog, which shares some of them, still counts as having a button.
bool HasTaskbarButton(const TForm& form) { return !QtWidget(&form)->windowFlags().testFlag(Qt::Tool); }

ClientSize ClientSizeOf(const TForm& form) {
  // The form's widget is its window's client area; Qt draws in designed
  // pixels at any dpi.
  const QWidget& widget = *QtWidget(&form);
  return {widget.width(), widget.height()};
}

TPoint ScreenCentre() {
  // QRect::center() rounds down from the last pixel: a 1920x1080 screen at 0,0 gives (0 + 1919) /
  // 2 = 959 and 539, not 960 and 540. The whole screen counts, panels included.
  const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
  return {centre.x(), centre.y()};
}

// For a top-level window move() places the frame's corner, not the client area's.
void DragFrameTo(TForm& form, TPoint top_left) { QtWidget(&form)->move(top_left.X, top_left.Y); }

TForm* ActiveModalForm() { return dynamic_cast<TForm*>(TControl::Impl::Of(QApplication::activeModalWidget())); }

std::optional<TPoint> PopupOpenedBy(TPopupMenu& menu, const std::function<void()>& open) {
  // Qt's pop-up menu opens and returns at once.
  QMenu& shown = *menu.GetImpl()->menu;
  open();
  // Visibility right after `open` is the only sign that the menu came up, so the menu must be
  // closed beforehand. Its position is read before it is closed.
  if (!shown.isVisible()) return std::nullopt;
  const QPoint at = shown.pos();
  shown.close();
  return TPoint{at.x(), at.y()};
}

void ScrollToEnd(TMemo& memo) {
  QScrollBar& bar = *QtWidget<QPlainTextEdit>(&memo)->verticalScrollBar();
  bar.setValue(bar.maximum());
}

// This scroll bar counts rows of text, not pixels, so its value is the line index. A wrapped list
// line counts once for each of its rows.
int FirstVisibleLine(const TMemo& memo) { return QtWidget<QPlainTextEdit>(&memo)->verticalScrollBar()->value(); }

std::string ShownCellText(const TListView& list, std::size_t row, std::size_t column) {
  return CellIndex(list, row, column).data(Qt::DisplayRole).toString().toStdString();
}

// Sections are read by logical index, so the result keeps the model's column order; a hidden
// section has width 0.
std::vector<ShownColumn> ShownColumns(const TListView& list) {
  const QHeaderView& header = *TableOf(list).horizontalHeader();
  std::vector<ShownColumn> shown;
  for (int section = 0; section < header.count(); ++section) {
    shown.push_back({header.model()->headerData(section, Qt::Horizontal).toString().toStdString(),
                     header.sectionSize(section)});
  }
  return shown;
}

std::size_t ShownRowCount(const TListView& list) {
  return static_cast<std::size_t>(TableOf(list).model()->rowCount());
}

std::optional<std::size_t> ShownSelectedRow(const TListView& list) {
  const QModelIndexList rows = TableOf(list).selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return static_cast<std::size_t>(rows.first().row());
}

// rowAt gives -1 when no row lies at the top edge, as in an empty list; that becomes 0, the same
// answer as for a list at its first row.
std::size_t TopRow(const TListView& list) {
  const int row = TableOf(list).rowAt(0);
  return row < 0 ? 0 : static_cast<std::size_t>(row);
}

std::size_t RowsInView(const TListView& list) {
  const QTableView& view = TableOf(list);
  const int height = view.verticalHeader()->defaultSectionSize();
  // Rounds up so that a partly shown row counts: with rows of 20 pixels, a height of 105 gives 124
  // / 20 = 6, and 100 gives 119 / 20 = 5. This relies on rows of the default height.
  return static_cast<std::size_t>((view.viewport()->height() + height - 1) / height);
}

TRect RowScreenRect(const TListView& list, std::size_t row) {
  const QTableView& view = TableOf(list);
  const QRect cell = view.visualRect(CellIndex(list, row, 0));
  // Only the vertical place comes from the cell; left edge and width are the viewport's, so the
  // rectangle spans the whole visible row even when the list is scrolled sideways.
  const QPoint top_left = view.viewport()->mapToGlobal(QPoint(0, cell.top()));
  return {top_left.x(), top_left.y(), view.viewport()->width(), cell.height()};
}

void ScrollToEnd(TListView& list) {
  QScrollBar& bar = *TableOf(list).verticalScrollBar();
  bar.setValue(bar.maximum());
}

void ScrollToRow(TListView& list, std::size_t row) {
  // A row number serves as the bar's value while the table scrolls by item. The bar clamps it:
  // with 100 rows and a maximum of 90, asking for row 95 leaves row 90 on top.
  TableOf(list).verticalScrollBar()->setValue(static_cast<int>(row));
}

void PaintNow(TControl&) {
  // Qt paints what waits for it from the event loop, after the layouts it put off.
  // A layout done may ask for another paint: until nothing more waits.
  for (int round = 0; round < 3; ++round) {
    // Posted events go first, as they include the put-off layouts; processEvents then handles the
    // rest. The rounds are repeated because painting depends on those layouts.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Does not scroll: the row must already be in view, or the point falls outside the viewport.
TPoint ClickRow(TListView& list, std::size_t row, Click click) {
  QTableView& view = TableOf(list);
  return ClickAt(view.viewport(), view.visualRect(CellIndex(list, row, 0)).center(), click);
}

TPoint ClickBelowTheRows(TListView& list, Click click) {
  QTableView& view = TableOf(list);
  return ClickAt(view.viewport(), QPoint(10, view.viewport()->height() - 3), click);
}

TPoint ClickHeader(TListView& list, Click click) {
  QHeaderView& header = *TableOf(list).horizontalHeader();
  // Half the first section's width is its middle only while that column stands leftmost and the
  // header is not scrolled sideways.
  return ClickAt(header.viewport(), QPoint(header.sectionSize(0) / 2, header.height() / 2), click);
}

std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

std::vector<std::string> ShownLines(const TMemo& memo) {
  std::vector<std::string> shown;
  const QTextDocument& document = *QtWidget<QPlainTextEdit>(&memo)->document();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    shown.push_back(block.text().toStdString());
  }
  // An empty control still has one empty block.
  if (shown.size() == 1 && shown[0].empty()) shown.clear();
  return shown;
}

namespace {

QTextCursor CursorAt(QPlainTextEdit& view, std::size_t line, std::size_t column) {
  const QTextBlock block = view.document()->findBlockByNumber(static_cast<int>(line));
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + static_cast<int>(column));
  return cursor;
}

// The event the platform sends for a right click or the menu key, to the
// text control's viewport, whose events the control itself takes.
void SendContextMenu(QPlainTextEdit& view, QContextMenuEvent::Reason reason, QPoint at) {
  QWidget& viewport = *view.viewport();
  QContextMenuEvent event(reason, at, viewport.mapToGlobal(at));
  QApplication::sendEvent(&viewport, &event);
}

}  // namespace

void RightClickListLine(TMemo& memo, std::size_t line, std::size_t column) {
  auto& view = *QtWidget<QPlainTextEdit>(&memo);
  const QRect character = view.cursorRect(CursorAt(view, line, column));
  // The cursor's rectangle is a thin bar at the character's left edge; 2 pixels to the right puts
  // the click on the character itself. The line must be in view.
  SendContextMenu(view, QContextMenuEvent::Mouse, character.center() + QPoint(2, 0));
}

void RightClickBelowTheLastLine(TMemo& memo) {
  auto& view = *QtWidget<QPlainTextEdit>(&memo);
  SendContextMenu(view, QContextMenuEvent::Mouse, QPoint(5, view.viewport()->height() - 3));
}

void PutCaretOnListLine(TMemo& memo, std::size_t line) {
  auto& view = *QtWidget<QPlainTextEdit>(&memo);
  // The new cursor has no selection, so one made earlier is dropped.
  view.setTextCursor(CursorAt(view, line, 0));
}

void PressMenuKey(TMemo& memo, MenuKey key) {
  auto& view = *QtWidget<QPlainTextEdit>(&memo);
  if (key == MenuKey::kShiftF10) {
    // Shift+F10 goes in as an ordinary key press, leaving it to the control to open the menu,
    // while the menu key arrives as a context menu event at the caret.
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
  } else {
    SendContextMenu(view, QContextMenuEvent::Keyboard, view.cursorRect().center());
  }
}

int RowsOfListLine(const TMemo& memo, std::size_t line) {
  const auto& view = *QtWidget<QPlainTextEdit>(&memo);
  const QTextBlock block = view.document()->findBlockByNumber(static_cast<int>(line));
  // Counts the rows of the block's text layout. A line past the end gives an invalid block without
  // a layout, hence 0.
  return block.layout() ? block.layout()->lineCount() : 0;
}

}  // namespace testing_support
