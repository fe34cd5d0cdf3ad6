#pragma once

// What a test of forms needs from the toolkit itself: a display to run on,
// the user's hand (text typed, keys pressed, a window dragged, a menu
// opened, a row clicked) and what only the screen shows (focus, fonts, the
// default button, scrolling, a table's cells), reached only through the
// toolkit. One implementation per toolkit (form_driver_qt.cpp,
// form_driver_win32.cpp).

#include "platform/forms/application.h"
#include "platform/forms/types.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TButton;
class TControl;
class TEdit;
class TForm;
class TLabel;
class TListView;
class TMemo;
class TPopupMenu;

namespace testing_support {

// Before the application starts: the display the test program's windows go
// to (Qt: the offscreen platform unless one is named; Windows: the desktop
// it runs on).
void PrepareTestDisplay();

// ---- Text ----
// Replaces the whole text of an edit box as a paste by the user does
// (UTF-8), through the box's own checks of what may be typed.
void EnterText(TEdit& edit, std::string_view utf8);
// Types `utf8` into a control (an edit box, a list) character by character,
// as a keyboard does.
void TypeText(TControl& control, std::string_view utf8);
// The text an edit box shows (UTF-8).
std::string ShownText(const TEdit& edit);
// The user's click on a button, a radio button or a check box, through the
// toolkit's own handling of a click.
void ClickControl(TControl& control);

// ---- Keys and focus ----
// Menu: the context menu key. ShiftF10 and CtrlC are pressed with their
// modifier held, as the keyboard does.
enum class Key { Enter, Escape, Tab, Menu, ShiftF10, CtrlC };
// Presses `key` while `control` has the focus (a control that takes none,
// such as a label, passes it on to its form). The keys with a modifier and
// the menu key go through the system's input: the control's form must be
// the active window (Activate).
void PressKey(TControl& control, Key key);
// The control that has the keyboard focus, if it is one of ours.
const TControl* FocusedControl();
// Makes `form` the active window; false when it did not become active.
bool Activate(TForm& form);
// The controls Tab visits from `first` on, until it comes back to `first`.
std::vector<const TControl*> TabOrder(const TControl& first);
// Whether Tab stops on a radio button that is not checked. Windows' dialog
// navigation stops on a group's checked radio button only (the arrow keys
// choose within the group); Qt stops on each.
bool TabStopsOnUncheckedRadioButtons();

// ---- What the screen shows ----
bool IsDefaultButton(const TButton& button);
// The character height of the control's font in pixels.
int FontHeight(const TControl& control);
// Whether the label's whole text fits its width in its font.
bool TextFitsWidth(const TLabel& label);
bool HasTaskbarButton(const TForm& form);
// The size of a form's client area (inside its frame and title), in
// designed pixels: those of a 96-dpi screen.
struct ClientSize {
  int Width;
  int Height;
};
ClientSize ClientSizeOf(const TForm& form);
// The centre of the screen a form is centred on.
TPoint ScreenCentre();
// Where the user drags a form: its frame's top-left corner.
void DragFrameTo(TForm& form, TPoint top_left);

// ---- Modal forms, menus, the call list ----
// The form showing modally now, if any.
TForm* ActiveModalForm();
// Runs `act` on the modal form of type `Form` once its modal loop runs: the
// test's own call that opens it does not return before the form closes.
// Asks again on the message loop until such a form shows.
template <class Form>
void WhenModalFormOpens(std::function<void(Form&)> act) {
  application::Post([act = std::move(act)] {
    auto* form = dynamic_cast<Form*>(ActiveModalForm());
    if (form == nullptr) return WhenModalFormOpens<Form>(act);
    act(*form);
  });
}
// Runs `open` and gives where a pop-up menu of `menu` opened (its top-left
// corner on the screen), closing it again; nothing when none opened.
std::optional<TPoint> PopupOpenedBy(TPopupMenu& menu, const std::function<void()>& open);
// Scrolls the call list to its last line, as the scroll bar does.
void ScrollToEnd(TMemo& memo);
// The index of the first line in view.
int FirstVisibleLine(const TMemo& memo);
// The lines the call list's control holds to show, as UTF-8 text.
std::vector<std::string> ShownLines(const TMemo& memo);

// ---- The list view ----
// A cell's text (UTF-8) as the widget gets it to paint.
std::string ShownCellText(const TListView& list, std::size_t row, std::size_t column);
// The header as the widget shows it: captions (UTF-8) and widths in the
// widget's pixels.
struct ShownColumn {
  std::string caption;
  int width;
  friend bool operator==(const ShownColumn&, const ShownColumn&) = default;
};
std::vector<ShownColumn> ShownColumns(const TListView& list);
// The rows the widget holds, and the one it shows selected.
std::size_t ShownRowCount(const TListView& list);
std::optional<std::size_t> ShownSelectedRow(const TListView& list);
// The first row in view, and how many rows fit in view (a partly shown
// one included).
std::size_t TopRow(const TListView& list);
std::size_t RowsInView(const TListView& list);
// A row's place on the screen.
TRect RowScreenRect(const TListView& list, std::size_t row);
// Scrolls the list to its last row, as the scroll bar does.
void ScrollToEnd(TListView& list);
// Scrolls the list so that `row` is the first in view, as the scroll bar does.
void ScrollToRow(TListView& list, std::size_t row);
// Paints what waits to be painted of the control and what is on it, as
// the screen asks for it: what the control did not mark stays as it was.
void PaintNow(TControl& control);
// The user's mouse on a row, in the middle of its first cell, or below the
// last row (the list must have room there); gives the screen point clicked.
// The list's form must be the active window (Activate).
enum class Click { Left, Right, Double };
TPoint ClickRow(TListView& list, std::size_t row, Click click);
TPoint ClickBelowTheRows(TListView& list, Click click);
// The same on the header, over the first column's caption.
TPoint ClickHeader(TListView& list, Click click);
// The text on the clipboard (UTF-8).
std::string ClipboardText();
// A right click on the call list, as the toolkit reports it: on character
// `column` of list line `line` (a long line wraps over several rows), or
// below the last line.
void RightClickListLine(TMemo& memo, std::size_t line, std::size_t column = 0);
void RightClickBelowTheLastLine(TMemo& memo);
// The caret at the start of list line `line`, as a left click puts it.
void PutCaretOnListLine(TMemo& memo, std::size_t line);
// The pop-up menu asked for from the keyboard, at the caret.
enum class MenuKey { kMenuKey, kShiftF10 };
void PressMenuKey(TMemo& memo, MenuKey key);
// How many rows the control shows list line `line` on.
int RowsOfListLine(const TMemo& memo, std::size_t line);

}  // namespace testing_support
