// The tray icon on Qt: a QSystemTrayIcon whose clicks reach the owner form's
// message map as the two mouse messages of the notification area.
//
// The icon's menu is always the toolkit icon's context menu, and the toolkit
// or the tray shows it on the right button, on every kind of tray:
// - Qt makes its icon a StatusNotifierItem on the session bus when a tray of
//   that kind was there the first time it looked (a desktop panel's
//   notification area). Such a tray draws the icon's menu itself, from the
//   menu the icon exports over com.canonical.dbusmenu, and sends the chosen
//   item back; it can only export the context menu, and its Menu property
//   names no menu while none is set.
// - Otherwise, for the rest of the run, an XEmbed icon (trayer, or a panel
//   that came later): Qt pops the context menu up at the cursor itself on
//   the right button.
// Either way the right button then sends the form no message, so the menu
// opens once; without a menu it sends the right-button message as on
// Windows. Qt lets no program know which of the two kinds its icon is.
//
// Whether there is a tray is looked at now and then: Qt reports no change of
// it to the program (its own icon follows an XEmbed tray by a signal of the
// xcb plugin that no public header declares). A look costs a round trip to
// the X server, and with a StatusNotifierItem tray a short connection to the
// session bus.

#include "platform/forms/tray_icon.h"

#include "platform/forms/error_report.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
#include "platform/qt/desktop_identity.h"
#include "platform/qt/qt_impl.h"
#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>

namespace {

constexpr int kAvailabilityLookMs = 2000;

// The program's window icon; the built-in icon where none is set.
QIcon ApplicationIcon() {
  const QIcon icon = QApplication::windowIcon();
  return icon.isNull() ? desktop_identity::ProgramIcon() : icon;
}

}  // namespace

void TTrayIcon::Impl::AvailabilityMayHaveChanged() {
  const bool now = TTrayIcon::Available();
  if (now == available) return;
  available = now;
  if (tray->OnAvailabilityChange) error_report::Guard(tray->OnAvailabilityChange);
}

void TTrayIcon::Impl::Activated(int qt_activation_reason) {
  TMessage message{wm::kTrayIcon, kIdentifier, 0, {}, 0};
  switch (qt_activation_reason) {
    case QSystemTrayIcon::Trigger: message.LParam = wm::kLeftButtonDown; break;
    case QSystemTrayIcon::Context:
      if (icon->contextMenu()) return;  // the toolkit or the tray shows it
      message.LParam = wm::kRightButtonDown;
      break;
    default: return;  // double and middle clicks mean nothing to the forms
  }
  const QPoint cursor = QCursor::pos();
  message.Cursor = {cursor.x(), cursor.y()};
  error_report::Guard([&] { tray->owner_->Dispatch(message); });
}

TTrayIcon::TTrayIcon(TForm* owner, std::unique_ptr<DesktopNotifier> notifier)
    : TComponent(owner), owner_(owner), notifier_(std::move(notifier)), impl_(std::make_unique<Impl>()) {
  impl_->tray = this;
  impl_->icon = std::make_unique<QSystemTrayIcon>();
  QObject::connect(impl_->icon.get(), &QSystemTrayIcon::activated, impl_->icon.get(),
                   [impl = impl_.get()](QSystemTrayIcon::ActivationReason reason) { impl->Activated(reason); });

  impl_->look_again = std::make_unique<QTimer>();
  impl_->look_again->setInterval(kAvailabilityLookMs);
  QObject::connect(impl_->look_again.get(), &QTimer::timeout, impl_->look_again.get(),
                   [impl = impl_.get()] { impl->AvailabilityMayHaveChanged(); });
  impl_->look_again->start();
  impl_->available = Available();
}

TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TTrayIcon::ShowIcon() {
  impl_->icon->setIcon(ApplicationIcon());
  impl_->icon->setToolTip(ToQString(tip_));
  impl_->icon->show();
}

void TTrayIcon::SetMenu(TPopupMenu* menu) {
  impl_->icon->setContextMenu(menu ? menu->GetImpl()->menu.data() : nullptr);
}

bool TTrayIcon::TrayShowsMenu() const { return impl_->icon->contextMenu() != nullptr; }

void TTrayIcon::ShowTip() { impl_->icon->setToolTip(ToQString(tip_)); }

void TTrayIcon::ShowBalloon() {
  ShowTip();
  impl_->icon->showMessage(ToQString(balloon_title_), ToQString(balloon_text_), QSystemTrayIcon::Information);
}

void TTrayIcon::Remove() { impl_->icon->hide(); }

bool TTrayIcon::IsAdded() const { return impl_->icon->isVisible(); }
