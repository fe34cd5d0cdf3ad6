#include "support/form_driver.h"

#include "support/qt_widget.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/memo.h"
#include "platform/forms/menu.h"
#include "platform/qt/qt_impl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

namespace testing_support {
namespace {

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::Enter: return Qt::Key_Return;
    case Key::Escape: return Qt::Key_Escape;
    case Key::Tab: return Qt::Key_Tab;
  }
  return Qt::Key_unknown;
}

}  // namespace

void PrepareTestDisplay() {
  // Without a display the widgets run offscreen, so the tests run the same
  // on a desktop and in CI.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void EnterText(TEdit& edit, std::string_view utf8) {
  auto& box = *QtWidget<QLineEdit>(&edit);
  box.selectAll();
  box.insert(FromUtf8(utf8));
}

void TypeText(TEdit& edit, std::string_view utf8) {
  // One key per character; QTest::keyClicks only knows Latin-1.
  QWidget& box = *QtWidget(&edit);
  for (QChar ch : FromUtf8(utf8)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&box, &release);
  }
}

std::string ShownText(const TEdit& edit) { return QtWidget<QLineEdit>(&edit)->text().toStdString(); }

void PressKey(TControl& control, Key key) {
  QWidget& widget = *QtWidget(&control);
  widget.setFocus();
  QTest::keyClick(&widget, QtKey(key));
}

const TControl* FocusedControl() { return TControl::Impl::Of(QApplication::focusWidget()); }

bool Activate(TForm& form) {
  QWidget& window = *QtWidget(&form);
  QApplication::setActiveWindow(&window);
  return QTest::qWaitForWindowActive(&window);
}

std::vector<const TControl*> TabOrder(const TControl& first) {
  std::vector<const TControl*> order;
  QWidget* start = QtWidget(&first);
  QWidget* widget = start;
  do {
    const TControl* control = TControl::Impl::Of(widget);
    if ((widget->focusPolicy() & Qt::TabFocus) && control) order.push_back(control);
    widget = widget->nextInFocusChain();
  } while (widget != start && order.size() < 1000);
  return order;
}

bool TabStopsOnUncheckedRadioButtons() { return true; }

bool IsDefaultButton(const TButton& button) { return QtWidget<QPushButton>(&button)->isDefault(); }

int FontHeight(const TControl& control) { return QtWidget(&control)->font().pixelSize(); }

bool TextFitsWidth(const TLabel& label) {
  const auto& shown = *QtWidget<QLabel>(&label);
  return shown.fontMetrics().horizontalAdvance(shown.text()) <= shown.width();
}

bool HasTaskbarButton(const TForm& form) { return !QtWidget(&form)->windowFlags().testFlag(Qt::Tool); }

ClientSize ClientSizeOf(const TForm& form) {
  // The form's widget is its window's client area; Qt draws in designed
  // pixels at any dpi.
  const QWidget& widget = *QtWidget(&form);
  return {widget.width(), widget.height()};
}

TPoint ScreenCentre() {
  const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
  return {centre.x(), centre.y()};
}

void DragFrameTo(TForm& form, TPoint top_left) { QtWidget(&form)->move(top_left.X, top_left.Y); }

TForm* ActiveModalForm() { return dynamic_cast<TForm*>(TControl::Impl::Of(QApplication::activeModalWidget())); }

std::optional<TPoint> PopupOpenedBy(TPopupMenu& menu, const std::function<void()>& open) {
  // Qt's pop-up menu opens and returns at once.
  QMenu& shown = *menu.GetImpl()->menu;
  open();
  if (!shown.isVisible()) return std::nullopt;
  const QPoint at = shown.pos();
  shown.close();
  return TPoint{at.x(), at.y()};
}

void ScrollToEnd(TMemo& memo) {
  QScrollBar& bar = *QtWidget<QPlainTextEdit>(&memo)->verticalScrollBar();
  bar.setValue(bar.maximum());
}

int FirstVisibleLine(const TMemo& memo) { return QtWidget<QPlainTextEdit>(&memo)->verticalScrollBar()->value(); }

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
  SendContextMenu(view, QContextMenuEvent::Mouse, character.center() + QPoint(2, 0));
}

void RightClickBelowTheLastLine(TMemo& memo) {
  auto& view = *QtWidget<QPlainTextEdit>(&memo);
  SendContextMenu(view, QContextMenuEvent::Mouse, QPoint(5, view.viewport()->height() - 3));
}

void PutCaretOnListLine(TMemo& memo, std::size_t line) {
  auto& view = *QtWidget<QPlainTextEdit>(&memo);
  view.setTextCursor(CursorAt(view, line, 0));
}

void PressMenuKey(TMemo& memo, MenuKey key) {
  auto& view = *QtWidget<QPlainTextEdit>(&memo);
  if (key == MenuKey::kShiftF10) {
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
  } else {
    SendContextMenu(view, QContextMenuEvent::Keyboard, view.cursorRect().center());
  }
}

int RowsOfListLine(const TMemo& memo, std::size_t line) {
  const auto& view = *QtWidget<QPlainTextEdit>(&memo);
  const QTextBlock block = view.document()->findBlockByNumber(static_cast<int>(line));
  return block.layout() ? block.layout()->lineCount() : 0;
}

}  // namespace testing_support
