// The tray icon on Windows: Shell_NotifyIconW on the owner form's window,
// identifier 100, callback message 1025 (which the form's message map
// receives), the program's icon at the notification area's size for the
// screen's dpi, balloons with NIF_INFO. The structure's size is that of the
// layout with balloon fields and without the item GUID, as the original's.
//
// The shell forgets every icon when Explorer starts again (after a crash, or
// at log-on when the program started before the taskbar was there); it then
// sends "TaskbarCreated" to all top-level windows, and the icon is added
// again with its tip, so the program stays within the user's reach.

#include "platform/forms/tray_icon.h"

#include "platform/forms/form.h"
#include "platform/win32/dpi.h"
#include "platform/win32/win32_impl.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>

struct TTrayIcon::Impl {
  const TForm* owner = nullptr;
  bool added = false;  // the shell has the icon
  bool wanted = false;  // between Add and Remove
};

namespace {

NOTIFYICONDATAW Record(const TForm& owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V2_SIZE;
  data.hWnd = owner.GetImpl()->hwnd;
  data.uID = TTrayIcon::kIdentifier;
  return data;
}

template <std::size_t N>
void Copy(wchar_t (&field)[N], std::string_view cp932) {
  // Cut to the field in bytes already; a character is never more than one
  // UTF-16 unit here, so it fits.
  std::wcsncpy(field, win32::Wide(cp932).c_str(), N - 1);
  field[N - 1] = L'\0';
}

bool AddToTheShell(const TForm& owner, const std::string& tip) {
  NOTIFYICONDATAW data = Record(owner);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = wm::kTrayIcon;
  data.hIcon = win32::SmallProgramIcon();
  Copy(data.szTip, tip);
  return Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

constexpr UINT_PTR kTaskbarWatch = 0x7261;  // this subclass among the form's

LRESULT CALLBACK TaskbarWatch(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  static const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  if (msg == taskbar_created && taskbar_created != 0) {
    const auto& tray = *reinterpret_cast<const TTrayIcon*>(data);
    TTrayIcon::Impl& impl = *tray.GetImpl();
    if (impl.wanted) impl.added = AddToTheShell(*impl.owner, tray.Tip());
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

}  // namespace

TTrayIcon::TTrayIcon(TForm* owner, std::unique_ptr<DesktopNotifier> notifier)
    : TComponent(owner), owner_(owner), notifier_(std::move(notifier)), impl_(std::make_unique<Impl>()) {
  impl_->owner = owner_;
  SetWindowSubclass(owner_->GetImpl()->hwnd, TaskbarWatch, kTaskbarWatch, reinterpret_cast<DWORD_PTR>(this));
}

TTrayIcon::~TTrayIcon() {
  Remove();
  RemoveWindowSubclass(owner_->GetImpl()->hwnd, TaskbarWatch, kTaskbarWatch);
}

// Windows always has a notification area: OnAvailabilityChange never comes.
bool TTrayIcon::Available() { return true; }

void TTrayIcon::ShowIcon() {
  impl_->wanted = true;
  impl_->added = AddToTheShell(*owner_, tip_);
}

void TTrayIcon::ShowBalloon() {
  NOTIFYICONDATAW data = Record(*owner_);
  data.uFlags = NIF_MESSAGE | NIF_TIP | NIF_INFO;
  data.uCallbackMessage = wm::kTrayIcon;
  data.dwInfoFlags = NIIF_INFO;
  Copy(data.szTip, tip_);
  Copy(data.szInfo, balloon_text_);
  Copy(data.szInfoTitle, balloon_title_);
  // The result is not looked at: an icon the shell lost takes no balloon.
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TTrayIcon::ShowTip() {
  NOTIFYICONDATAW data = Record(*owner_);
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = wm::kTrayIcon;
  Copy(data.szTip, tip_);
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TTrayIcon::Remove() {
  impl_->wanted = false;
  if (!impl_->added) return;
  NOTIFYICONDATAW data = Record(*owner_);
  Shell_NotifyIconW(NIM_DELETE, &data);
  impl_->added = false;
}

bool TTrayIcon::IsAdded() const { return impl_->added; }

// Windows' notification area shows no menu of its own: the owner pops the
// menu up on the right-button message.
void TTrayIcon::SetMenu(TPopupMenu* /*menu*/) {}

bool TTrayIcon::TrayShowsMenu() const { return false; }
