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
  // The tray's own balloon, with the tip in the same call to the shell,
  // where there is a tray that shows it as ours; else the tip alone, and
  // the desktop's notification with this program's urgency and hints.
  // Removed at the end, the icon takes no more balloons.
  if (IsAdded() && Available() && !(notifier_ && notifier_->CarriesTrayBalloons())) {
    ShowBalloon();
    return;
  }
  ShowTip();
  if (IsAdded() && notifier_) notifier_->Notify(balloon_title_, balloon_text_);
}

void TTrayIcon::SetTip(std::string_view tip) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  ShowTip();
}
