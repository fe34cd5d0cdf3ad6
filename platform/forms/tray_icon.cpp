// The toolkit-free part of the tray icon: the texts cut to the tray's
// fields, and where a call's balloon goes.

#include "platform/forms/tray_icon.h"

#include "platform/cp932.h"

void TTrayIcon::Add(std::string_view tip) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  ShowIcon();
}

void TTrayIcon::Modify(std::string_view tip, std::string_view balloon_text, std::string_view balloon_title) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  balloon_text_ = cp932::CutAtCharBoundary(balloon_text, kBalloonTextBytes);
  balloon_title_ = cp932::CutAtCharBoundary(balloon_title, kBalloonTitleBytes);
  ShowTip();
  if (!IsAdded()) return;  // removed at the end: no more balloons
  // The tray's own balloon where there is a tray that shows it as ours;
  // else the desktop's notification, with this program's urgency and hints.
  if (Available() && !(notifier_ && notifier_->CarriesTrayBalloons())) {
    ShowBalloon();
  } else if (notifier_) {
    notifier_->Notify(balloon_title_, balloon_text_);
  }
}

void TTrayIcon::SetTip(std::string_view tip) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  ShowTip();
}
