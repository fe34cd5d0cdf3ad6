// The call list on Windows: a read-only multi-line EDIT control that wraps
// long lines. It holds the list's first lines only, kChunk at the start and
// kChunk more each time the user scrolls to the bottom (scroll bar, wheel or
// keys), so that a long history costs nothing before the window shows;
// changes near the top are made in place, without setting the whole text
// again.

#include "platform/forms/memo.h"

#include "platform/win32/win32_impl.h"

#include <commctrl.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <optional>

namespace {

constexpr std::size_t kChunk = 1000;
constexpr wchar_t kMemoProperty[] = L"ringdex.memo";

// One list line is one line of the control: a CR or LF inside a line would
// break it in two (CR LF) or show as a box, and shift every line below. A
// very long line shows its start only (TMemo::ShownLine).
std::wstring ShownText(const std::string& line) {
  std::wstring text = win32::Wide(TMemo::ShownLine(line));
  std::replace(text.begin(), text.end(), L'\r', L' ');
  std::replace(text.begin(), text.end(), L'\n', L' ');
  return text;
}

struct MemoImpl : TControl::Impl, LineListObserver {
  MemoImpl(TMemo* memo, LineList& lines) : Impl(memo, Kind::Memo), lines(lines) {}

  LineList& lines;
  // The UTF-16 length of each shown line, the list's first ones, each
  // followed by CR LF in the control.
  std::deque<std::size_t> widths;

  std::size_t Shown() const { return widths.size(); }

  std::size_t Offset(std::size_t index) const {
    return std::accumulate(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(index),
                           std::size_t{0}, [](std::size_t sum, std::size_t width) { return sum + width + 2; });
  }

  std::size_t TextEnd() const { return static_cast<std::size_t>(GetWindowTextLengthW(hwnd)); }

  // Replaces [from, to) of the control's text, leaving the view where it is.
  void Replace(std::size_t from, std::size_t to, const std::wstring& text) {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const LRESULT first_visible = SendMessageW(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(hwnd, EM_SETSEL, from, static_cast<LPARAM>(to));
    SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(hwnd, EM_SETSEL, start, static_cast<LPARAM>(end));
    const LRESULT now_visible = SendMessageW(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (now_visible != first_visible) SendMessageW(hwnd, EM_LINESCROLL, 0, first_visible - now_visible);
  }

  // Takes the next kChunk lines of the list into the control.
  void ShowMore() {
    const std::size_t end = std::min(lines.Count(), Shown() + kChunk);
    if (end == Shown()) return;
    std::wstring text;
    for (std::size_t i = Shown(); i < end; ++i) {
      const std::wstring line = ShownText(lines[i]);
      widths.push_back(line.size());
      text += line;
      text += L"\r\n";
    }
    const std::size_t at = TextEnd();
    Replace(at, at, text);
  }

  bool AtBottom() const {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, SB_VERT, &info)) return true;  // no scroll bar: all of it is in view
    return info.nPos + static_cast<int>(std::max<UINT>(info.nPage, 1)) > info.nMax;
  }

  void LineInserted(std::size_t index) override {
    // A line past the shown part stays in the list only, unless the control
    // showed the whole list: then the new last line is shown too.
    if (index > Shown() || (index == Shown() && Shown() + 1 < lines.Count())) return;
    const std::size_t at = Offset(index);
    const std::wstring line = ShownText(lines[index]);
    widths.insert(widths.begin() + static_cast<std::ptrdiff_t>(index), line.size());
    Replace(at, at, line + L"\r\n");
  }

  void LineDeleted(std::size_t index) override {
    if (index >= Shown()) return;  // never shown
    const std::size_t from = Offset(index);
    Replace(from, from + widths[index] + 2, L"");
    widths.erase(widths.begin() + static_cast<std::ptrdiff_t>(index));
    // Nothing left to see while the list still has lines: show the next ones.
    if (Shown() == 0 && lines.Count() > 0) ShowMore();
  }

  void LinesReset() override {
    widths.clear();
    SetWindowTextW(hwnd, L"");
    ShowMore();
  }

  // The shown list line that holds character `offset` of the control's
  // text (its CR LF included); none past the last one.
  std::optional<std::size_t> LineOfCharacter(std::size_t offset) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      start += widths[i] + 2;
      if (offset < start) return i;
    }
    return std::nullopt;
  }

  // The list line under a point of the control's client area. The control
  // wraps long lines: the character under the point gives the list line,
  // not the row. EM_CHARFROMPOS gives the row in full but the character
  // only in 16 bits, so the row's first character is asked for again.
  std::optional<std::size_t> LineAtPoint(POINT client) const {
    const LRESULT found = SendMessageW(hwnd, EM_CHARFROMPOS, 0, MAKELPARAM(client.x, client.y));
    const auto row = static_cast<WPARAM>(HIWORD(found));
    const LRESULT row_start = SendMessageW(hwnd, EM_LINEINDEX, row, 0);
    if (row_start < 0) return std::nullopt;
    // Below the last row of text the nearest row is the empty one after
    // the last line's CR LF: no line. A point below that row is no line either.
    const LRESULT row_top = SendMessageW(hwnd, EM_POSFROMCHAR, static_cast<WPARAM>(row_start), 0);
    TEXTMETRICW metrics{};
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    if (row_top != -1 && client.y >= static_cast<short>(HIWORD(row_top)) + metrics.tmHeight) return std::nullopt;
    return LineOfCharacter(static_cast<std::size_t>(row_start));
  }

  // WM_CONTEXTMENU: a right click (the cursor in screen coordinates) or the
  // menu key or Shift+F10 (-1, -1: the caret's line, the menu at the caret).
  bool ContextMenu(LPARAM lparam) {
    auto& memo = static_cast<TMemo&>(*control);
    POINT screen{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    std::optional<std::size_t> line;
    if (screen.x == -1 && screen.y == -1) {
      DWORD start = 0;
      SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
      line = LineOfCharacter(start);
      const LRESULT at = SendMessageW(hwnd, EM_POSFROMCHAR, start, 0);
      RECT client{};
      GetClientRect(hwnd, &client);
      POINT caret{at == -1 ? 0 : static_cast<short>(LOWORD(at)), at == -1 ? 0 : static_cast<short>(HIWORD(at))};
      if (!PtInRect(&client, caret)) caret = {0, 0};
      screen = caret;
      ClientToScreen(hwnd, &screen);
    } else {
      POINT client = screen;
      ScreenToClient(hwnd, &client);
      line = LineAtPoint(client);
    }
    return memo.ContextMenuRequested(line, {screen.x, screen.y});
  }
};

MemoImpl* MemoOf(HWND hwnd) { return static_cast<MemoImpl*>(GetPropW(hwnd, kMemoProperty)); }

// The system's window procedure of EDIT controls, the same for all of them.
WNDPROC g_edit_proc = nullptr;

// The control's own window procedure first; then, where the user may have
// scrolled, more lines once the bottom is in view.
LRESULT CALLBACK MemoProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The list's own menu in place of the system's menu of edit controls.
  if (msg == WM_CONTEXTMENU) {
    if (MemoImpl* memo = MemoOf(hwnd); memo && memo->ContextMenu(lparam)) return 0;
  }
  const LRESULT result = CallWindowProcW(g_edit_proc, hwnd, msg, wparam, lparam);
  if (msg == WM_VSCROLL || msg == WM_MOUSEWHEEL || msg == WM_KEYDOWN) {
    MemoImpl* memo = MemoOf(hwnd);
    if (memo && memo->Shown() < memo->lines.Count() && memo->AtBottom()) memo->ShowMore();
  }
  return result;
}

}  // namespace

TMemo::TMemo(TWinControl* parent) : TControl(parent, parent) {
  auto impl = std::make_unique<MemoImpl>(this, lines_);
  // No ES_AUTOHSCROLL: long lines wrap at the control's width.
  HWND hwnd = win32::MakeChild(*impl, parent, WC_EDITW, L"",
                               ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE);
  SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // as much as the system allows
  SetPropW(hwnd, kMemoProperty, impl.get());
  g_edit_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MemoProc)));
  lines_.SetObserver(impl.get());
  impl_ = std::move(impl);
}

TMemo::~TMemo() {
  lines_.SetObserver(nullptr);
  RemovePropW(impl_->hwnd, kMemoProperty);
}

void TMemo::SetReadOnly(bool read_only) {
  SendMessageW(impl_->hwnd, EM_SETREADONLY, read_only ? TRUE : FALSE, 0);
}

void TMemo::ScrollToTop() { SendMessageW(impl_->hwnd, WM_VSCROLL, SB_TOP, 0); }
