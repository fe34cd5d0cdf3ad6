// The call list on Windows: a read-only multi-line EDIT control that wraps
// long lines. It shows the list's first lines only (kShown), so that a long
// history costs nothing before the window shows; changes near the top are
// made in place, without setting the whole text again.

#include "platform/forms/memo.h"

#include "platform/win32/win32_impl.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr std::size_t kShown = 1000;

struct MemoImpl : TControl::Impl, LineListObserver {
  MemoImpl(TMemo* memo, LineList& lines) : Impl(memo, Kind::Memo), lines(lines) {}

  LineList& lines;
  std::size_t shown = 0;  // the list's first lines that the control holds

  // Where line `index` starts in the control's text (UTF-16 units): every
  // shown line is followed by CR LF.
  std::size_t Offset(std::size_t index) const {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < index; ++i) offset += win32::Wide(lines[i]).size() + 2;
    return offset;
  }

  void Replace(std::size_t from, std::size_t to, const std::wstring& text) {
    SendMessageW(hwnd, EM_SETSEL, from, static_cast<LPARAM>(to));
    SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  }

  void LineInserted(std::size_t index) override {
    if (index > shown) return;
    const std::size_t at = Offset(index);
    Replace(at, at, win32::Wide(lines[index]) + L"\r\n");
    ++shown;
    if (shown > kShown) {  // the last shown line goes back to the unshown rest
      --shown;
      const std::size_t from = Offset(shown);
      Replace(from, static_cast<std::size_t>(GetWindowTextLengthW(hwnd)), L"");
    }
  }

  void LineDeleted(std::size_t index) override {
    if (index >= shown) return;
    // `index` is gone from the list already: its text is the rest of the
    // shown part less the lines after it.
    const std::size_t from = Offset(index);
    std::size_t after = 0;
    for (std::size_t i = index; i + 1 < shown; ++i) after += win32::Wide(lines[i]).size() + 2;
    const std::size_t end = static_cast<std::size_t>(GetWindowTextLengthW(hwnd));
    Replace(from, end - after, L"");
    --shown;
    if (shown < lines.Count() && shown < kShown) {  // the next line moves into view
      Replace(end, end, win32::Wide(lines[shown]) + L"\r\n");
      ++shown;
    }
  }

  void LinesReset() override {
    shown = std::min(lines.Count(), kShown);
    std::wstring text;
    for (std::size_t i = 0; i < shown; ++i) {
      text += win32::Wide(lines[i]);
      text += L"\r\n";
    }
    SetWindowTextW(hwnd, text.c_str());
  }
};

}  // namespace

TMemo::TMemo(TWinControl* parent) : TControl(parent, parent) {
  auto impl = std::make_unique<MemoImpl>(this, lines_);
  // No ES_AUTOHSCROLL: long lines wrap at the control's width.
  win32::MakeChild(*impl, parent, WC_EDITW, L"",
                   ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE);
  SendMessageW(impl->hwnd, EM_SETLIMITTEXT, 0, 0);  // as much as the system allows
  lines_.SetObserver(impl.get());
  impl_ = std::move(impl);
}

TMemo::~TMemo() { lines_.SetObserver(nullptr); }

void TMemo::SetReadOnly(bool read_only) {
  SendMessageW(impl_->hwnd, EM_SETREADONLY, read_only ? TRUE : FALSE, 0);
}

void TMemo::ScrollToTop() { SendMessageW(impl_->hwnd, WM_VSCROLL, SB_TOP, 0); }
