// Controls on Windows: every control is a window of ours or of the system's
// classes, linked to its TControl by a window property; forms and containers
// route the controls' notifications (WM_COMMAND) back to them.

#include "platform/forms/control.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/win32/dpi.h"
#include "platform/win32/win32_impl.h"

#include <algorithm>
#include <vector>

namespace {

// Window handles and control objects are tied together here by this property: Attach stores the
// Impl pointer on the window, Of reads it back, and the Impl destructor takes it off. A message
// reaches ContainerProc, which looks up the Impl, offers the message to the form's handler if it
// is a form, then to HandleContainerMessage, and last to the system. Bounds of controls other than
// forms are kept in designed units, so Restyle can work out font and place again for another dpi.
constexpr wchar_t kControlProperty[] = L"ringdex.control";

// The aligned controls of a parent over its client area: the Top ones one
// below the other, in the order they were aligned, each at its designed
// height at its dpi; the Client ones over the rest.
void FollowParentSize(HWND parent) {
  RECT client{};
  GetClientRect(parent, &client);
  std::vector<TControl::Impl*> tops;
  std::vector<TControl::Impl*> clients;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    TControl::Impl* impl = TControl::Impl::Of(child);
    if (impl && impl->align == TAlign::Top) tops.push_back(impl);
    if (impl && impl->align == TAlign::Client) clients.push_back(impl);
  }
  std::sort(tops.begin(), tops.end(),
            [](const TControl::Impl* a, const TControl::Impl* b) { return a->align_order < b->align_order; });
  int top = 0;
  for (TControl::Impl* impl : tops) {
    const int height = impl->designed ? win32::ToScreen(impl->designed->Height, impl->dpi) : 0;
    MoveWindow(impl->hwnd, 0, top, client.right - client.left, height, TRUE);
    top += height;
  }
  for (TControl::Impl* impl : clients) {
    MoveWindow(impl->hwnd, 0, top, client.right - client.left, std::max(0L, client.bottom - top), TRUE);
  }
}

}  // namespace

// Gives null for a null handle and for a window that carries no property, so callers test the
// result.
TControl::Impl* TControl::Impl::Of(HWND hwnd) {
  return hwnd ? static_cast<Impl*>(GetPropW(hwnd, kControlProperty)) : nullptr;
}

void TControl::Impl::Attach(HWND window) {
  hwnd = window;
  SetPropW(window, kControlProperty, this);
}

// The property goes first because DestroyWindow sends messages to the window procedure before it
// returns; with the property still set, they would be routed to an Impl that is being destroyed.
TControl::Impl::~Impl() {
  if (!hwnd) return;
  RemovePropW(hwnd, kControlProperty);
  DestroyWindow(hwnd);
}

void TControl::Impl::ApplyFont(HFONT new_font) {
  font = new_font;
  if (hwnd) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(new_font), TRUE);
}

// The control's own font wins, then that of the nearest ancestor that has one, then a default
// TFont.
TFont TControl::Impl::FontDescription() const {
  if (own_font) return *own_font;
  for (const TControl* node = control->Parent(); node; node = node->Parent()) {
    if (const Impl* impl = node->GetImpl(); impl && impl->own_font) return *impl->own_font;
  }
  return TFont{};
}

void TControl::Impl::Restyle() {
  ApplyFont(win32::FontFor(FontDescription(), dpi));
  if (align != TAlign::None && kind != Kind::Form) {
    // Where its parent's size puts it, at the new dpi.
    FollowParentSize(GetParent(hwnd));
    return;
  }
  if (designed && kind != Kind::Form) {
    SetWindowPos(hwnd, nullptr, win32::ToScreen(designed->Left, dpi), win32::ToScreen(designed->Top, dpi),
                 win32::ToScreen(designed->Width, dpi), win32::ToScreen(designed->Height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

namespace win32 {

// The window starts at zero size and gets its place later, from SetBounds or SetAlign. The
// TControl must already know its parent, because FontDescription climbs the parents.
HWND MakeChild(TControl::Impl& impl, TWinControl* parent, const wchar_t* window_class,
               std::wstring_view text, DWORD style, DWORD ex_style) {
  TControl::Impl* parent_impl = parent->GetImpl();
  // A string_view need not end in a null character, which CreateWindowExW requires.
  const std::wstring caption(text);
  HWND hwnd = CreateWindowExW(ex_style, window_class, caption.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                              parent_impl->hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                              GetModuleHandleW(nullptr), nullptr);
  // Attach and the dpi come before ApplyFont, which sends to the attached window a font chosen for
  // that dpi. ChildAdded runs last, so that a group box can push its frame below the new window.
  impl.Attach(hwnd);
  impl.dpi = parent_impl->dpi;
  impl.ApplyFont(FontFor(impl.FontDescription(), impl.dpi));
  parent_impl->ChildAdded(hwnd);
  return hwnd;
}

void ChangeDpi(TControl::Impl& form, UINT dpi) {
  // Every control first, then each takes its font and place: a control's
  // font may come from a container further up.
  std::vector<TControl::Impl*> controls{&form};
  // EnumChildWindows also descends into nested containers, so controls inside panels are collected
  // too.
  EnumChildWindows(
      form.hwnd,
      [](HWND child, LPARAM list) -> BOOL {
        if (TControl::Impl* impl = TControl::Impl::Of(child)) {
          reinterpret_cast<std::vector<TControl::Impl*>*>(list)->push_back(impl);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  for (TControl::Impl* impl : controls) impl->dpi = dpi;
  for (TControl::Impl* impl : controls) impl->Restyle();
}

bool HandleContainerMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      const auto child = reinterpret_cast<HWND>(lparam);
      if (child) {
        TControl::Impl* impl = TControl::Impl::Of(child);
        if (impl && impl->on_command) impl->on_command(HIWORD(wparam));
      } else if (TMenuItem* item = MenuItemOfCommand(LOWORD(wparam))) {
        item->Click();
      }
      result = 0;
      return true;
    }
    case WM_NOTIFY: {
      // The common controls (the list view) report to their parent.
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      TControl::Impl* impl = header ? TControl::Impl::Of(header->hwndFrom) : nullptr;
      return impl && impl->Notified(*header, result);
    }
    case WM_CTLCOLORSTATIC: {
      // A read-only edit box asks as a static; the call list is white like
      // every list, not the grey of the form.
      TControl::Impl* impl = TControl::Impl::Of(reinterpret_cast<HWND>(lparam));
      if (impl && impl->kind == TControl::Impl::Kind::Memo) {
        const auto dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        return true;
      }
      return false;
    }
    case WM_SIZE:
      FollowParentSize(hwnd);
      SizeGroupFrame(hwnd);
      return false;
    case WM_PAINT:
      if (!PaintPanel(hwnd)) return false;
      result = 0;
      return true;
    default:
      return false;
  }
}

// Messages sent while CreateWindowExW is still running come before Attach, find no Impl and go
// straight to DefWindowProcW.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  TControl::Impl* impl = TControl::Impl::Of(hwnd);
  if (impl && impl->kind == TControl::Impl::Kind::Form &&
      HandleFormMessage(static_cast<TForm&>(*impl->control), hwnd, msg, wparam, lparam, result)) {
    return result;
  }
  if (impl && HandleContainerMessage(hwnd, msg, wparam, lparam, result)) return result;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace win32

void TControl::ImplDeleter::operator()(Impl* impl) const { delete impl; }

void TControl::SetBounds(int left, int top, int width, int height) {
  if (impl_->kind == Impl::Kind::Form) {
    win32::PlaceForm(static_cast<TForm&>(*this), {left, top, width, height});
    return;
  }
  impl_->designed = TRect{left, top, width, height};
  impl_->Restyle();
}

// Read from the real window, so a control sized by alignment or to its text reports what it has
// now, not what SetBounds last asked for.
TRect TControl::Bounds() const {
  if (impl_->kind == Impl::Kind::Form) return win32::FormBounds(static_cast<const TForm&>(*this));
  RECT rect{};
  GetWindowRect(impl_->hwnd, &rect);
  // Turns screen coordinates into the parent's client coordinates, taking the RECT as two points.
  MapWindowPoints(nullptr, GetParent(impl_->hwnd), reinterpret_cast<POINT*>(&rect), 2);
  const UINT dpi = impl_->dpi;
  return {win32::ToDesigned(rect.left, dpi), win32::ToDesigned(rect.top, dpi),
          win32::ToDesigned(rect.right - rect.left, dpi), win32::ToDesigned(rect.bottom - rect.top, dpi)};
}

void TControl::SetAlign(TAlign align) {
  static unsigned next_order = 0;
  impl_->align = align;
  impl_->align_order = ++next_order;
  if (align != TAlign::None && parent_) FollowParentSize(parent_->GetImpl()->hwnd);
}

void TControl::SetVisible(bool visible) {
  if (impl_->kind == Impl::Kind::Form) {
    win32::ShowForm(static_cast<TForm&>(*this), visible);
    return;
  }
  if (visible) {
    // A control shown over others (the search panel over the call list) comes to the top.
    SetWindowPos(impl_->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ShowWindow(impl_->hwnd, visible ? SW_SHOW : SW_HIDE);
}

// Tests the window's own style bit, so a control counts as visible even while its parent is
// hidden. IsWindowVisible would take the parents into account.
bool TControl::Visible() const { return (GetWindowLongW(impl_->hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

void TControl::SetEnabled(bool enabled) { EnableWindow(impl_->hwnd, enabled ? TRUE : FALSE); }

bool TControl::Enabled() const { return IsWindowEnabled(impl_->hwnd) != FALSE; }

void TControl::SetTabStop(bool tab_stop) {
  LONG style = GetWindowLongW(impl_->hwnd, GWL_STYLE);
  style = tab_stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
  SetWindowLongW(impl_->hwnd, GWL_STYLE, style);
}

// Without the leading colons the name would find this member function instead of the system's.
void TControl::SetFocus() { ::SetFocus(impl_->hwnd); }

void TControl::SetFont(const TFont& font) {
  // Set before Restyle, which reads it through FontDescription.
  impl_->own_font = font;
  impl_->Restyle();
  // The controls inside take it unless they have a font of their own.
  EnumChildWindows(
      impl_->hwnd,
      [](HWND child, LPARAM) -> BOOL {
        // Deeper controls are reached too; one inside a container with its own font finds that
        // font first and so keeps it.
        if (Impl* impl = Impl::Of(child); impl && !impl->own_font) impl->Restyle();
        return TRUE;
      },
      0);
}
