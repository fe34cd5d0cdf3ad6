// The tray icon on Qt: a QSystemTrayIcon whose clicks reach the owner form's
// message map as the two mouse messages of the notification area.
//
// Qt makes its icon a StatusNotifierItem on the session bus when a tray of
// that kind was there the first time it looked, and an XEmbed icon
// otherwise, for the rest of the run. A StatusNotifierItem tray shows the
// icon's menu itself, from the menu the icon exports (its context menu), and
// never asks the program: the menu is set there. On an XEmbed tray Qt would
// pop the context menu up itself besides the right-button message: none is
// set there, and the form pops its menu up at the cursor.
//
// Whether there is a tray is looked at now and then: Qt tells no change of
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
#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QIcon>

namespace {

constexpr int kAvailabilityLookMs = 2000;

// The program's window icon; the built-in icon where none is set.
QIcon ApplicationIcon() {
  const QIcon icon = QApplication::windowIcon();
  return icon.isNull() ? desktop_identity::ProgramIcon() : icon;
}

// Qt's StatusNotifierItem registers itself with the tray's watcher, by the
// bus name of a connection of its own: one of the watcher's items is then
// this process's.
bool IsStatusNotifierItem() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                         QStringLiteral("org.kde.StatusNotifierWatcher"), bus);
  if (!watcher.isValid()) return false;
  const QStringList items = watcher.property("RegisteredStatusNotifierItems").toStringList();
  for (const QString& item : items) {
    // "service" or "service/object path"
    const QDBusReply<uint> pid = bus.interface()->servicePid(item.section(u'/', 0, 0));
    if (pid.isValid() && pid.value() == static_cast<uint>(QCoreApplication::applicationPid())) return true;
  }
  return false;
}

}  // namespace

void TTrayIcon::Impl::ApplyMenu() {
  icon->setContextMenu(tray_shows_menu ? menu.data() : nullptr);
}

void TTrayIcon::Impl::LookAtTheIcon() {
  const bool shows = IsStatusNotifierItem();
  if (shows == tray_shows_menu) return;
  tray_shows_menu = shows;
  ApplyMenu();
}

void TTrayIcon::Impl::AvailabilityMayHaveChanged() {
  if (icon->isVisible() && !tray_shows_menu) LookAtTheIcon();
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
      if (tray_shows_menu) return;  // the tray shows the menu
      message.LParam = wm::kRightButtonDown;
      break;
    default: return;  // double and middle clicks mean nothing to the forms
  }
  const QPoint cursor = QCursor::pos();
  message.Cursor = {cursor.x(), cursor.y()};
  error_report::Guard([&] { owner->Dispatch(message); });
}

TTrayIcon::TTrayIcon(TForm* owner, std::unique_ptr<DesktopNotifier> notifier)
    : TComponent(owner), owner_(owner), notifier_(std::move(notifier)), impl_(std::make_unique<Impl>()) {
  impl_->tray = this;
  impl_->owner = owner;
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
  impl_->LookAtTheIcon();
  // The watcher may list the icon only once the loop ran.
  QTimer::singleShot(0, impl_->icon.get(), [impl = impl_.get()] { impl->LookAtTheIcon(); });
}

void TTrayIcon::SetMenu(TPopupMenu* menu) {
  impl_->menu = menu ? menu->GetImpl()->menu.data() : nullptr;
  impl_->ApplyMenu();
}

bool TTrayIcon::TrayShowsMenu() const { return impl_->tray_shows_menu; }

void TTrayIcon::ShowTip() { impl_->icon->setToolTip(ToQString(tip_)); }

void TTrayIcon::ShowBalloon() {
  ShowTip();
  impl_->icon->showMessage(ToQString(balloon_title_), ToQString(balloon_text_), QSystemTrayIcon::Information);
}

void TTrayIcon::Remove() { impl_->icon->hide(); }

bool TTrayIcon::IsAdded() const { return impl_->icon->isVisible(); }
