// The tray icon on Qt: a QSystemTrayIcon whose clicks reach the owner form's
// message map as the two mouse messages of the notification area. No
// context menu is set on the toolkit's icon: the form pops up its own menu
// on the right-button message.

#include "platform/forms/tray_icon.h"

#include "platform/forms/error_report.h"
#include "platform/forms/form.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>

namespace {

// The program's window icon; the built-in icon where none is set.
QIcon ApplicationIcon() {
  const QIcon icon = QApplication::windowIcon();
  return icon.isNull() ? desktop_identity::ProgramIcon() : icon;
}

}  // namespace

void TTrayIcon::Impl::Activated(int qt_activation_reason) {
  TMessage message{wm::kTrayIcon, kIdentifier, 0, {}, 0};
  switch (qt_activation_reason) {
    case QSystemTrayIcon::Trigger: message.LParam = wm::kLeftButtonDown; break;
    case QSystemTrayIcon::Context: message.LParam = wm::kRightButtonDown; break;
    default: return;  // double and middle clicks mean nothing to the forms
  }
  const QPoint cursor = QCursor::pos();
  message.Cursor = {cursor.x(), cursor.y()};
  error_report::Guard([&] { owner->Dispatch(message); });
}

TTrayIcon::TTrayIcon(TForm* owner, std::unique_ptr<DesktopNotifier> notifier)
    : TComponent(owner), owner_(owner), notifier_(std::move(notifier)), impl_(std::make_unique<Impl>()) {
  impl_->owner = owner;
  impl_->icon = std::make_unique<QSystemTrayIcon>();
  QObject::connect(impl_->icon.get(), &QSystemTrayIcon::activated, impl_->icon.get(),
                   [impl = impl_.get()](QSystemTrayIcon::ActivationReason reason) { impl->Activated(reason); });
}

TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TTrayIcon::ShowIcon() {
  impl_->icon->setIcon(ApplicationIcon());
  impl_->icon->setToolTip(ToQString(tip_));
  impl_->icon->show();
}

void TTrayIcon::ShowTip() { impl_->icon->setToolTip(ToQString(tip_)); }

void TTrayIcon::ShowBalloon() {
  ShowTip();
  impl_->icon->showMessage(ToQString(balloon_title_), ToQString(balloon_text_), QSystemTrayIcon::Information);
}

void TTrayIcon::Remove() { impl_->icon->hide(); }

bool TTrayIcon::IsAdded() const { return impl_->icon->isVisible(); }
