#include "support/form_driver.h"

#include "support/event_wait.h"

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/memo.h"
#include "platform/forms/menu.h"
#include "platform/win32/win32_impl.h"

#include <cstdlib>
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
  }
  return 0;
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
  // The box hears of the change (EN_CHANGE) as after a paste.
  SetWindowTextW(WindowOf(edit), win32::WideFromUtf8(utf8).c_str());
}

void TypeText(TEdit& edit, std::string_view utf8) {
  for (wchar_t unit : win32::WideFromUtf8(utf8)) SendMessageW(WindowOf(edit), WM_CHAR, unit, 1);
}

std::string ShownText(const TEdit& edit) { return win32::Utf8FromWide(win32::WindowTextOf(WindowOf(edit))); }

void PressKey(TControl& control, Key key) {
  HWND hwnd = WindowOf(control);
  SetFocus(hwnd);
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
