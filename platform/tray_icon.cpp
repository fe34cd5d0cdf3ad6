/*
 * Shows a system tray icon with a tip and balloons, and turns clicks on it into calls of
 * OnMessage. Texts arrive as CP932, are cut to byte limits and kept in members, then converted for
 * Qt. Add makes the icon visible, which Modify requires before it shows a balloon; Remove only
 * hides it, so a later Add can show it again.
 */
#include "platform/tray_icon.h"

#include "platform/cp932.h"
#include "platform/desktop_identity.h"
#include "platform/forms/desktop_notifier.h"
#include "platform/forms/error_report.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QSystemTrayIcon>

namespace {

// The program's window icon; the built-in icon where none is set.
QIcon ApplicationIcon() {
  const QIcon icon = QApplication::windowIcon();
  return icon.isNull() ? desktop_identity::ProgramIcon() : icon;
}

}  // namespace

TrayIcon::TrayIcon(QObject* parent, std::unique_ptr<DesktopNotifier> notifier)
    : QObject(parent),
      icon_(std::make_unique<QSystemTrayIcon>(this)),
      notifier_(std::move(notifier)) {
  connect(icon_.get(), &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
}

// The icon is also a QObject child of this object; the member is destroyed before the base class
// and leaves the child list, so it is deleted once.
TrayIcon::~TrayIcon() = default;

bool TrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::Add(std::string_view tip) {
  // The limit counts CP932 bytes, so the cut comes before the conversion to QString.
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  icon_->setIcon(ApplicationIcon());
  icon_->setToolTip(ToQString(tip_));
  icon_->show();
}

void TrayIcon::Modify(std::string_view tip, std::string_view balloon_text, std::string_view balloon_title) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  balloon_text_ = cp932::CutAtCharBoundary(balloon_text, kBalloonTextBytes);
  balloon_title_ = cp932::CutAtCharBoundary(balloon_title, kBalloonTitleBytes);
  icon_->setToolTip(ToQString(tip_));
  if (!icon_->isVisible()) return;  // removed at the end: no more balloons
  // The notifier takes the balloon when there is no tray or when it says it carries tray balloons.
  // With neither a tray nor a notifier the balloon is dropped, though the texts and the tip are
  // already updated.
  if (Available() && !(notifier_ && notifier_->CarriesTrayBalloons())) {
    icon_->showMessage(ToQString(balloon_title_), ToQString(balloon_text_), QSystemTrayIcon::Information);
  } else if (notifier_) {
    notifier_->Notify(balloon_title_, balloon_text_);
  }
}

void TrayIcon::SetTip(std::string_view tip) {
  tip_ = cp932::CutAtCharBoundary(tip, kTipBytes);
  icon_->setToolTip(ToQString(tip_));
}

void TrayIcon::Remove() { icon_->hide(); }

bool TrayIcon::IsAdded() const { return icon_->isVisible(); }

void TrayIcon::SimulateToolkitActivation(int qt_activation_reason) { Activated(qt_activation_reason); }

void TrayIcon::Activated(int qt_activation_reason) {
  int message = 0;
  switch (qt_activation_reason) {
    case QSystemTrayIcon::Trigger: message = kLeftButtonDown; break;
    case QSystemTrayIcon::Context: message = kRightButtonDown; break;
    default: return;  // double and middle clicks mean nothing to the logger
  }
  if (!OnMessage) return;
  // The activation signal carries no position, so the pointer's present place stands in for the
  // click's.
  const QPoint cursor = QCursor::pos();
  error_report::Guard([&] { OnMessage(message, cursor); });
}
