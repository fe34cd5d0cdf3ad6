// The tray icon on Windows: Shell_NotifyIconW on the owner form's window,
// identifier 100, callback message 1025 (which the form's message map
// receives), balloons with NIF_INFO. The structure's size is that of the
// layout with balloon fields and without the item GUID, as the original's.

#include "platform/forms/tray_icon.h"

#include "platform/cp932.h"
#include "platform/forms/form.h"
#include "platform/win32/win32_impl.h"

#include <shellapi.h>

#include <cwchar>

struct TTrayIcon::Impl {
  bool added = false;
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

}  // namespace

TTrayIcon::TTrayIcon(TForm* owner, std::unique_ptr<DesktopNotifier> notifier)
    : TComponent(owner), owner_(owner), notifier_(std::move(notifier)), impl_(std::make_unique<Impl>()) {}

TTrayIcon::~TTrayIcon() { Remove(); }

bool TTrayIcon::Available() { return true; }  // Windows always has a notification area

void TTrayIcon::Add(std::string_view tip) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  NOTIFYICONDATAW data = Record(*owner_);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = wm::kTrayIcon;
  data.hIcon = reinterpret_cast<HICON>(GetClassLongPtrW(owner_->GetImpl()->hwnd, GCLP_HICON));
  Copy(data.szTip, tip_);
  impl_->added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

void TTrayIcon::Modify(std::string_view tip, std::string_view balloon_text, std::string_view balloon_title) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  balloon_text_ = cp932::CutAtCharBoundary(balloon_text, kBalloonTextBytes);
  balloon_title_ = cp932::CutAtCharBoundary(balloon_title, kBalloonTitleBytes);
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

void TTrayIcon::SetTip(std::string_view tip) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  NOTIFYICONDATAW data = Record(*owner_);
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = wm::kTrayIcon;
  Copy(data.szTip, tip_);
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TTrayIcon::Remove() {
  if (!impl_->added) return;
  NOTIFYICONDATAW data = Record(*owner_);
  Shell_NotifyIconW(NIM_DELETE, &data);
  impl_->added = false;
}

bool TTrayIcon::IsAdded() const { return impl_->added; }
