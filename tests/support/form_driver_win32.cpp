#include "support/form_driver.h"

#include "support/event_wait.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/list_view.h"
#include "platform/forms/memo.h"
#include "platform/forms/menu.h"
#include "platform/win32/win32_impl.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace testing_support {
namespace {

HWND WindowOf(const TControl& control) { return control.GetImpl()->hwnd; }

UINT VirtualKey(Key key) {
  switch (key) {
    case Key::Enter: return VK_RETURN;
    case Key::Escape: return VK_ESCAPE;
    case Key::Tab: return VK_TAB;
    case Key::Menu: return VK_APPS;
    case Key::ShiftF10: return VK_F10;
    case Key::CtrlC: return 'C';
  }
  return 0;
}

// The modifier held with a key, if any.
UINT ModifierOf(Key key) {
  switch (key) {
    case Key::ShiftF10: return VK_SHIFT;
    case Key::CtrlC: return VK_CONTROL;
    default: return 0;
  }
}

INPUT KeyInput(UINT virtual_key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(virtual_key);
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

INPUT MouseInput(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

// Hands input to the system, as the keyboard and mouse do, and handles what
// it makes of it.
void SendAndHandle(std::initializer_list<INPUT> inputs) {
  std::vector<INPUT> sent(inputs);
  SendInput(static_cast<UINT>(sent.size()), sent.data(), sizeof(INPUT));
  WaitUntil([] { return HIWORD(GetQueueStatus(QS_INPUT)) == 0; }, 5000);
  application::ProcessMessages();
}

HWND ListOf(const TListView& list) { return list.GetImpl()->hwnd; }

RECT ItemBounds(const TListView& list, std::size_t row) {
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  SendMessageW(ListOf(list), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
  return bounds;
}

TPoint ClickAt(HWND hwnd, POINT at, Click click) {
  ClientToScreen(hwnd, &at);
  SetCursorPos(at.x, at.y);
  switch (click) {
    case Click::Left:
      SendAndHandle({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
      break;
    case Click::Double:
      SendAndHandle({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP),
                     MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
      break;
    case Click::Right:
      SendAndHandle({MouseInput(MOUSEEVENTF_RIGHTDOWN), MouseInput(MOUSEEVENTF_RIGHTUP)});
      break;
  }
  return {at.x, at.y};
}

// The first window of this thread of the class `class_name` for which
// `wanted` holds (none: nullptr).
HWND ThreadWindow(std::wstring_view class_name, bool (*wanted)(HWND)) {
  struct Search {
    std::wstring_view class_name;
    bool (*wanted)(HWND);
    HWND found;
  } search{class_name, wanted, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        if (std::wstring_view(name) == search->class_name && search->wanted(hwnd)) {
          search->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A form of this thread that is shown and takes input.
HWND ShownEnabledForm() {
  return ThreadWindow(win32::kFormClass,
                      [](HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) != FALSE; });
}

// The system's pop-up menu window of this thread, while it is open.
HWND OpenMenuWindow() {
  return ThreadWindow(L"#32768", [](HWND hwnd) { return IsWindowVisible(hwnd) != FALSE; });
}

std::optional<TPoint>* g_menu_seen_at = nullptr;

// Runs inside the menu's own loop: notes where the menu is and ends it.
void CALLBACK LookForTheMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = OpenMenuWindow();
  if (!menu || !g_menu_seen_at || g_menu_seen_at->has_value()) return;
  RECT rect{};
  GetWindowRect(menu, &rect);
  *g_menu_seen_at = TPoint{rect.left, rect.top};
  EndMenu();
}

}  // namespace

// The test command starts the programs on its own display (under Wine, a
// private X server): nothing to choose here.
void PrepareTestDisplay() {}

void EnterText(TEdit& edit, std::string_view utf8) {
  // The box hears of the change (EN_CHANGE) as after a paste, and the
  // caret stands after the text, where a paste leaves it.
  HWND box = WindowOf(edit);
  SetWindowTextW(box, win32::WideFromUtf8(utf8).c_str());
  const auto end = static_cast<WPARAM>(GetWindowTextLengthW(box));
  SendMessageW(box, EM_SETSEL, end, static_cast<LPARAM>(end));
}

void TypeText(TControl& control, std::string_view utf8) {
  for (wchar_t unit : win32::WideFromUtf8(utf8)) SendMessageW(WindowOf(control), WM_CHAR, unit, 1);
}

std::string ShownText(const TEdit& edit) { return win32::Utf8FromWide(win32::WindowTextOf(WindowOf(edit))); }

// The system's own click of a button: pressed and released, then reported
// to its parent as BN_CLICKED.
void ClickControl(TControl& control) { SendMessageW(WindowOf(control), BM_CLICK, 0, 0); }

void PressKey(TControl& control, Key key) {
  HWND hwnd = WindowOf(control);
  SetFocus(hwnd);
  if (key == Key::Menu || ModifierOf(key) != 0) {
    // The modifier's state and the menu key's meaning are the system's:
    // only its own input has them.
    const UINT modifier = ModifierOf(key);
    if (modifier != 0) {
      SendAndHandle({KeyInput(modifier, false), KeyInput(VirtualKey(key), false), KeyInput(VirtualKey(key), true),
                     KeyInput(modifier, true)});
    } else {
      SendAndHandle({KeyInput(VirtualKey(key), false), KeyInput(VirtualKey(key), true)});
    }
    return;
  }
  // Through the message loop, where the dialog navigation of the form sees
  // the key first, as it sees a key from the keyboard.
  PostMessageW(hwnd, WM_KEYDOWN, VirtualKey(key), 1);
  PostMessageW(hwnd, WM_KEYUP, VirtualKey(key), 1 | (1u << 30) | (1u << 31));
  MSG msg;
  WaitUntil([&] { return !PeekMessageW(&msg, hwnd, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE); }, 5000);
  application::ProcessMessages();
}

const TControl* FocusedControl() {
  const TControl::Impl* impl = TControl::Impl::Of(GetFocus());
  return impl ? impl->control : nullptr;
}

bool Activate(TForm& form) {
  HWND hwnd = WindowOf(form);
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  return WaitUntil([hwnd] { return GetActiveWindow() == hwnd; }, 5000);
}

std::vector<const TControl*> TabOrder(const TControl& first) {
  std::vector<const TControl*> order;
  HWND start = WindowOf(first);
  HWND dialog = GetAncestor(start, GA_ROOT);
  HWND hwnd = start;
  do {
    const TControl::Impl* impl = TControl::Impl::Of(hwnd);
    if (impl) order.push_back(impl->control);
    hwnd = GetNextDlgTabItem(dialog, hwnd, FALSE);
  } while (hwnd && hwnd != start && order.size() < 1000);
  return order;
}

bool TabStopsOnUncheckedRadioButtons() { return false; }

bool IsDefaultButton(const TButton& button) {
  return (GetWindowLongW(WindowOf(button), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

int FontHeight(const TControl& control) {
  LOGFONTW font{};
  GetObjectW(control.GetImpl()->font, sizeof font, &font);
  return std::abs(font.lfHeight);
}

bool TextFitsWidth(const TLabel& label) {
  HWND hwnd = WindowOf(label);
  const std::wstring text = win32::WindowTextOf(hwnd);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, label.GetImpl()->font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  RECT client{};
  GetClientRect(hwnd, &client);
  return size.cx <= client.right;
}

bool HasTaskbarButton(const TForm& form) { return (GetWindowLongW(WindowOf(form), GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0; }

ClientSize ClientSizeOf(const TForm& form) {
  RECT client{};
  GetClientRect(WindowOf(form), &client);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Screen pixels back to designed ones, to the nearest.
  const auto designed = [dpi](int pixels) { return (pixels * 96 + dpi / 2) / dpi; };
  return {designed(client.right - client.left), designed(client.bottom - client.top)};
}

TPoint ScreenCentre() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return {(work.left + work.right) / 2, (work.top + work.bottom) / 2};
}

void DragFrameTo(TForm& form, TPoint top_left) {
  SetWindowPos(WindowOf(form), nullptr, top_left.X, top_left.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TForm* ActiveModalForm() {
  HWND hwnd = GetActiveWindow();
  if (!hwnd || !IsWindowVisible(hwnd)) hwnd = ShownEnabledForm();
  const TControl::Impl* impl = TControl::Impl::Of(hwnd);
  return impl ? dynamic_cast<TForm*>(impl->control) : nullptr;
}

std::optional<TPoint> PopupOpenedBy(TPopupMenu&, const std::function<void()>& open) {
  // The system's pop-up menu runs a loop of its own until it closes: a
  // timer in that loop looks for it and closes it again.
  std::optional<TPoint> seen_at;
  g_menu_seen_at = &seen_at;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &LookForTheMenu);
  open();
  KillTimer(nullptr, timer);
  g_menu_seen_at = nullptr;
  return seen_at;
}

void ScrollToEnd(TMemo& memo) { SendMessageW(WindowOf(memo), WM_VSCROLL, SB_BOTTOM, 0); }

int FirstVisibleLine(const TMemo& memo) {
  return static_cast<int>(SendMessageW(WindowOf(memo), EM_GETFIRSTVISIBLELINE, 0, 0));
}

std::string ShownCellText(const TListView& list, std::size_t row, std::size_t column) {
  // The control asks its parent for the text, as it does to paint it.
  wchar_t text[1024] = {};
  LVITEMW item{};
  item.iSubItem = static_cast<int>(column);
  item.pszText = text;
  item.cchTextMax = 1024;
  SendMessageW(ListOf(list), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return win32::Utf8FromWide(text);
}

std::vector<ShownColumn> ShownColumns(const TListView& list) {
  std::vector<ShownColumn> shown;
  for (int column = 0;; ++column) {
    wchar_t text[256] = {};
    LVCOLUMNW got{};
    got.mask = LVCF_TEXT | LVCF_WIDTH;
    got.pszText = text;
    got.cchTextMax = 256;
    if (!SendMessageW(ListOf(list), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&got))) break;
    shown.push_back({win32::Utf8FromWide(text), got.cx});
  }
  return shown;
}

// Each shown line is followed by CR LF in the control.
std::vector<std::string> ShownLines(const TMemo& memo) {
  const std::string text = win32::Utf8FromWide(win32::WindowTextOf(WindowOf(memo)));
  std::vector<std::string> shown;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find("\r\n", start), text.size());
    shown.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return shown;
}

std::size_t ShownRowCount(const TListView& list) {
  return static_cast<std::size_t>(SendMessageW(ListOf(list), LVM_GETITEMCOUNT, 0, 0));
}

std::optional<std::size_t> ShownSelectedRow(const TListView& list) {
  const LRESULT row = SendMessageW(ListOf(list), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

std::size_t TopRow(const TListView& list) {
  return static_cast<std::size_t>(SendMessageW(ListOf(list), LVM_GETTOPINDEX, 0, 0));
}

std::size_t RowsInView(const TListView& list) {
  // The fully shown rows, and one shown in part.
  return static_cast<std::size_t>(SendMessageW(ListOf(list), LVM_GETCOUNTPERPAGE, 0, 0)) + 1;
}

TRect RowScreenRect(const TListView& list, std::size_t row) {
  RECT bounds = ItemBounds(list, row);
  MapWindowPoints(ListOf(list), nullptr, reinterpret_cast<POINT*>(&bounds), 2);
  return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// As a drag of the scroll box does, in one go (the control takes no scroll
// bar message of a place it did not track itself).
void ScrollToRow(TListView& list, std::size_t row) {
  HWND hwnd = ListOf(list);
  const RECT first = ItemBounds(list, 0);
  const auto rows = static_cast<long long>(row) - static_cast<long long>(TopRow(list));
  SendMessageW(hwnd, LVM_SCROLL, 0, static_cast<LPARAM>(rows * (first.bottom - first.top)));
}

void ScrollToEnd(TListView& list) { ScrollToRow(list, ShownRowCount(list)); }

void PaintNow(TControl& control) {
  // What is invalid, nothing more: a part the control forgot to invalidate stays as it was.
  RedrawWindow(WindowOf(control), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

TPoint ClickRow(TListView& list, std::size_t row, Click click) {
  const RECT bounds = ItemBounds(list, row);
  const int first_width = static_cast<int>(SendMessageW(ListOf(list), LVM_GETCOLUMNWIDTH, 0, 0));
  return ClickAt(ListOf(list), {bounds.left + first_width / 2, (bounds.top + bounds.bottom) / 2}, click);
}

TPoint ClickBelowTheRows(TListView& list, Click click) {
  RECT client{};
  GetClientRect(ListOf(list), &client);
  return ClickAt(ListOf(list), {10, client.bottom - 3}, click);
}

TPoint ClickHeader(TListView& list, Click click) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(ListOf(list), LVM_GETHEADER, 0, 0));
  RECT caption{};
  SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&caption));
  return ClickAt(header, {(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2}, click);
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = win32::Utf8FromWide(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

namespace {

// The control's text offset of character `column` of list line `line`:
// every list line is followed by CR LF in the control.
std::size_t OffsetOf(const TMemo& memo, std::size_t line, std::size_t column) {
  const std::wstring text = win32::WindowTextOf(WindowOf(memo));
  std::size_t offset = 0;
  for (std::size_t i = 0; i < line; ++i) offset = text.find(L"\r\n", offset) + 2;
  return offset + column;
}

// WM_CONTEXTMENU as the system sends it: the cursor in screen coordinates,
// or -1, -1 for the menu key and Shift+F10.
void SendContextMenu(TMemo& memo, LPARAM where) {
  HWND hwnd = WindowOf(memo);
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), where);
}

}  // namespace

void RightClickListLine(TMemo& memo, std::size_t line, std::size_t column) {
  HWND hwnd = WindowOf(memo);
  const LRESULT at = SendMessageW(hwnd, EM_POSFROMCHAR, OffsetOf(memo, line, column), 0);
  POINT point{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 3};
  ClientToScreen(hwnd, &point);
  SendContextMenu(memo, MAKELPARAM(point.x, point.y));
}

void RightClickBelowTheLastLine(TMemo& memo) {
  HWND hwnd = WindowOf(memo);
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT point{5, client.bottom - 3};
  ClientToScreen(hwnd, &point);
  SendContextMenu(memo, MAKELPARAM(point.x, point.y));
}

void PutCaretOnListLine(TMemo& memo, std::size_t line) {
  const auto offset = static_cast<WPARAM>(OffsetOf(memo, line, 0));
  SendMessageW(WindowOf(memo), EM_SETSEL, offset, static_cast<LPARAM>(offset));
}

void PressMenuKey(TMemo& memo, MenuKey) { SendContextMenu(memo, static_cast<LPARAM>(-1)); }

int RowsOfListLine(const TMemo& memo, std::size_t line) {
  HWND hwnd = WindowOf(memo);
  const std::size_t start = OffsetOf(memo, line, 0);
  const std::size_t next = OffsetOf(memo, line + 1, 0);
  const LRESULT first = SendMessageW(hwnd, EM_LINEFROMCHAR, start, 0);
  const LRESULT last = SendMessageW(hwnd, EM_LINEFROMCHAR, next - 3, 0);  // its last character
  return static_cast<int>(last - first + 1);
}

}  // namespace testing_support
