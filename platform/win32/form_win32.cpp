// Forms on Windows: top-level windows of our class, owned by the
// application's hidden window (so that they have a taskbar button only when
// they ask for one), with the keyboard navigation of dialogs, modal showing,
// the message map for the end of the session and the tray icon, and the
// scaling to the dpi of the monitor the form is on.

#include "platform/forms/form.h"

#include "platform/error_reason.h"
#include "platform/forms/controls.h"
#include "platform/forms/error_report.h"
#include "platform/forms/texts.h"
#include "platform/win32/dpi.h"
#include "platform/win32/win32_impl.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct FormImpl : TControl::Impl {
  using Impl::Impl;
  bool centred = false;
  bool modal = false;
  int modal_result = 0;
  // The client size given to SetClientSize, in designed pixels: a dialog
  // keeps it at every dpi.
  std::optional<SIZE> client;
  // The bounds being applied by PlaceForm, while it applies them.
  std::optional<TRect> placing;
  // The control to give the focus when the form becomes active: the one set
  // by SetActiveControl, then the one that had it when the form was left.
  HWND focus = nullptr;
};

// Not in the headers for Windows 7: sent before WM_DPICHANGED (Windows 10 1703).
constexpr UINT kGetDpiScaledSize = 0x02E4;

FormImpl& Of(const TForm& form) { return static_cast<FormImpl&>(*form.GetImpl()); }

DWORD StyleOf(TBorderStyle style) {
  switch (style) {
    case TBorderStyle::SizeableNoIcons:
      // No system menu, and so no close, minimise or maximise box.
      return WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
    case TBorderStyle::Dialog:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    case TBorderStyle::Sizeable:
      return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  }
  return WS_OVERLAPPEDWINDOW;
}

void CentreOnScreen(HWND hwnd) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(hwnd, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The outer size of a form whose client area has `client` designed pixels, at `dpi`.
SIZE FrameAround(const FormImpl& impl, SIZE client, UINT dpi) {
  RECT rect{0, 0, win32::ToScreen(client.cx, dpi), win32::ToScreen(client.cy, dpi)};
  win32::AdjustFrameForDpi(rect, static_cast<DWORD>(GetWindowLongW(impl.hwnd, GWL_STYLE)), GetMenu(impl.hwnd) != nullptr,
                   static_cast<DWORD>(GetWindowLongW(impl.hwnd, GWL_EXSTYLE)), dpi);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The size a form takes on a monitor of `dpi`; none where it simply grows
// with it (a window whose size the user may have changed).
std::optional<SIZE> DesignedSizeAt(const FormImpl& impl, UINT dpi) {
  if (impl.placing) return SIZE{win32::ToScreen(impl.placing->Width, dpi), win32::ToScreen(impl.placing->Height, dpi)};
  if (impl.client) return FrameAround(impl, *impl.client, dpi);
  return std::nullopt;
}

// The form moved to a monitor of another dpi (WM_DPICHANGED): its controls
// follow, and the form takes the place Windows suggests, or the one
// PlaceForm is applying.
void FollowDpi(FormImpl& impl, UINT dpi, const RECT& suggested) {
  win32::ChangeDpi(impl, dpi);
  RECT target = suggested;
  if (impl.placing) {
    const UINT system = win32::SystemDpi();
    target.left = win32::ToScreen(impl.placing->Left, system);
    target.top = win32::ToScreen(impl.placing->Top, system);
  }
  SIZE size{target.right - target.left, target.bottom - target.top};
  if (const std::optional<SIZE> designed = DesignedSizeAt(impl, dpi)) size = *designed;
  SetWindowPos(impl.hwnd, nullptr, target.left, target.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

namespace win32 {

void PlaceForm(TForm& form, const TRect& designed) {
  FormImpl& impl = Of(form);
  // The place in the virtual screen's pixels, those of the system's dpi;
  // the size in those of the monitor that place is on.
  const UINT system = SystemDpi();
  const int left = ToScreen(designed.Left, system);
  const int top = ToScreen(designed.Top, system);
  const RECT there{left, top, left + ToScreen(designed.Width, system),
                   top + ToScreen(designed.Height, system)};
  const UINT dpi = DpiOfPlace(there);
  impl.client.reset();
  impl.placing = designed;  // a change of monitor on the way keeps to it
  SetWindowPos(impl.hwnd, nullptr, left, top, ToScreen(designed.Width, dpi), ToScreen(designed.Height, dpi),
               SWP_NOZORDER | SWP_NOACTIVATE);
  impl.placing.reset();
}

TRect FormBounds(const TForm& form) {
  const FormImpl& impl = Of(form);
  RECT rect{};
  GetWindowRect(impl.hwnd, &rect);
  const UINT system = SystemDpi();
  return {ToDesigned(rect.left, system), ToDesigned(rect.top, system),
          ToDesigned(rect.right - rect.left, impl.dpi), ToDesigned(rect.bottom - rect.top, impl.dpi)};
}

void ShowForm(TForm& form, bool visible) {
  HWND hwnd = form.GetImpl()->hwnd;
  if (!visible) {
    ShowWindow(hwnd, SW_HIDE);
    return;
  }
  if (Of(form).centred && !IsWindowVisible(hwnd)) CentreOnScreen(hwnd);
  ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
}

bool HandleFormMessage(TForm& form, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                       LRESULT& result) {
  switch (msg) {
    case WM_CLOSE:
      form.CloseRequested();
      result = 0;
      return true;
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION: {
      TMessage message{msg, static_cast<std::intptr_t>(wparam), static_cast<std::intptr_t>(lparam), {}, 0};
      error_report::Guard([&] { form.Dispatch(message); });
      result = message.Result;
      return true;
    }
    case wm::kTrayIcon: {
      POINT cursor{};
      GetCursorPos(&cursor);
      TMessage message{msg, static_cast<std::intptr_t>(wparam), static_cast<std::intptr_t>(lparam),
                       {cursor.x, cursor.y}, 0};
      error_report::Guard([&] { form.Dispatch(message); });
      result = message.Result;
      return true;
    }
    case WM_SHOWWINDOW:
      if (wparam && form.OnShow) error_report::Guard(form.OnShow);
      return false;
    case WM_ACTIVATE: {
      // As the dialog manager does: the frame's default would take the focus
      // from the controls at every activation.
      FormImpl& impl = Of(form);
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused && IsChild(hwnd, focused)) impl.focus = focused;
        return false;
      }
      if (form.OnActivate) error_report::Guard(form.OnActivate);
      if (!impl.focus || !IsWindow(impl.focus) || HIWORD(wparam) != 0) return false;  // minimised
      ::SetFocus(impl.focus);
      result = 0;
      return true;
    }
    case WM_COMMAND:
      // Enter and Escape, as the dialog navigation reports them.
      if (lparam == 0 && LOWORD(wparam) == IDOK) {
        form.EnterPressed();
        result = 0;
        return true;
      }
      if (lparam == 0 && LOWORD(wparam) == IDCANCEL) {
        form.EscapePressed();
        result = 0;
        return true;
      }
      return false;
    case WM_DPICHANGED:
      FollowDpi(Of(form), HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      result = 0;
      return true;
    case kGetDpiScaledSize:
      if (const std::optional<SIZE> size = DesignedSizeAt(Of(form), static_cast<UINT>(wparam))) {
        *reinterpret_cast<SIZE*>(lparam) = *size;
        result = TRUE;
        return true;
      }
      return false;
    default:
      (void)hwnd;
      return false;
  }
}

}  // namespace win32

TForm::TForm(TBorderStyle style, TForm* owner) : TWinControl(nullptr, owner) {
  auto impl = std::make_unique<FormImpl>(this, Impl::Kind::Form);
  DWORD ex_style = WS_EX_CONTROLPARENT;
  if (style == TBorderStyle::Dialog) ex_style |= WS_EX_DLGMODALFRAME;
  if (!owner) ex_style |= WS_EX_APPWINDOW;  // a program's main form has a taskbar button
  HWND owner_window = owner ? owner->GetImpl()->hwnd : win32::ApplicationWindow();
  HWND hwnd = CreateWindowExW(ex_style, win32::kFormClass, L"", StyleOf(style), CW_USEDEFAULT,
                              CW_USEDEFAULT, 400, 300, owner_window, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) {
    throw error_reason::Failure(std::string(forms_texts::kCannotMakeWindow),
                                {static_cast<int>(GetLastError()), std::system_category()});
  }
  impl->Attach(hwnd);
  impl->dpi = win32::WindowDpi(hwnd);
  impl->ApplyFont(win32::FontFor(TFont{}, impl->dpi));
  impl_ = std::move(impl);
}

TForm::~TForm() {
  // From here on no message reaches the derived form's handlers: they are gone.
  RemovePropW(impl_->hwnd, L"ringdex.control");
  if (win32::MainForm() == this) ShowWindow(impl_->hwnd, SW_HIDE);
}

void TForm::SetCaption(std::string_view caption) {
  SetWindowTextW(impl_->hwnd, win32::Wide(caption).c_str());
}

std::string TForm::Caption() const { return win32::Cp932Lossy(win32::WindowTextOf(impl_->hwnd)); }

void TForm::SetClientSize(int width, int height) {
  FormImpl& impl = Of(*this);
  impl.client = SIZE{width, height};
  const SIZE frame = FrameAround(impl, *impl.client, impl.dpi);
  SetWindowPos(impl.hwnd, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetCentredOnScreen(bool centred) { Of(*this).centred = centred; }

void TForm::SetShowInTaskbar(bool show) {
  LONG ex_style = GetWindowLongW(impl_->hwnd, GWL_EXSTYLE);
  ex_style = show ? (ex_style | WS_EX_APPWINDOW) : (ex_style & ~WS_EX_APPWINDOW);
  SetWindowLongW(impl_->hwnd, GWL_EXSTYLE, ex_style);
}

void TForm::ShowNormal() { win32::ShowForm(*this, true); }

void TForm::Minimize() { ShowWindow(impl_->hwnd, SW_MINIMIZE); }

void TForm::BringToFront() {
  win32::ShowForm(*this, true);
  SetForegroundWindow(impl_->hwnd);
}

bool TForm::IsMinimized() const { return IsIconic(impl_->hwnd) != FALSE; }

void TForm::Refresh() {
  RedrawWindow(impl_->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int TForm::ShowModal() {
  FormImpl& impl = Of(*this);
  impl.modal = true;
  impl.modal_result = 0;

  // The other forms of the program take no input meanwhile.
  std::vector<HWND> disabled;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) -> BOOL {
        if (IsWindowVisible(window) && IsWindowEnabled(window)) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&disabled));
  for (HWND window : disabled) {
    if (window != impl.hwnd) EnableWindow(window, FALSE);
  }

  Show();
  SetForegroundWindow(impl.hwnd);
  MSG msg;
  while (impl.modal_result == 0) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      if (impl.modal_result == 0) impl.modal_result = mrCancel;
      break;
    }
    if (got == -1) break;
    win32::Pump(msg);
  }

  // Enabled again before the box goes, so that activation returns to them.
  for (HWND window : disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  Hide();
  impl.modal = false;
  return impl.modal_result;
}

void TForm::SetModalResult(int result) { Of(*this).modal_result = result; }

int TForm::ModalResult() const { return Of(*this).modal_result; }

void TForm::Close() { CloseRequested(); }

bool TForm::ShowingModal() const { return Of(*this).modal; }

void TForm::ShowAsDefault(TButton& button, bool is_default) {
  SendMessageW(button.GetImpl()->hwnd, BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TForm::SetActiveControl(TControl* control) {
  FormImpl& impl = Of(*this);
  impl.focus = control->GetImpl()->hwnd;
  if (GetActiveWindow() == impl.hwnd) ::SetFocus(impl.focus);
}

void TForm::SetTabOrder(std::initializer_list<TControl*> order) {
  // Tab follows the windows' order among their siblings; a container takes
  // its place where its first control stands.
  std::map<HWND, HWND> last_placed;  // parent -> the sibling placed last
  std::set<HWND> placed;
  for (TControl* control : order) {
    for (TControl* node = control; node && node != this; node = node->Parent()) {
      HWND window = node->GetImpl()->hwnd;
      if (!placed.insert(window).second) break;  // so are the containers above it
      HWND parent = GetParent(window);
      auto found = last_placed.find(parent);
      HWND after = found == last_placed.end() ? HWND_TOP : found->second;
      SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      last_placed[parent] = window;
    }
  }
}
