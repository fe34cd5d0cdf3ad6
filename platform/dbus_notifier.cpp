// Desktop notifications through org.freedesktop.Notifications on the
// session bus (the freedesktop Desktop Notifications protocol).

#include "platform/forms/desktop_notifier.h"

#include "platform/qt_text.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {

constexpr auto kService = "org.freedesktop.Notifications";
constexpr auto kPath = "/org/freedesktop/Notifications";
constexpr unsigned char kNormalUrgency = 1;  // 0 low, 1 normal, 2 critical

// Qt's tray icon is a StatusNotifierItem when a host is registered with the
// watcher at its start, and then sends its balloons as notices of low urgency.
bool StatusNotifierHostRegistered(const QDBusConnection& bus) {
  QDBusInterface watcher("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                         "org.kde.StatusNotifierWatcher", bus);
  return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

class DBusNotifier : public DesktopNotifier {
 public:
  explicit DBusNotifier(Sender sender)
      : sender_(std::move(sender)),
        carries_tray_balloons_(QDBusConnection::sessionBus().isConnected() &&
                               StatusNotifierHostRegistered(QDBusConnection::sessionBus())) {}

  bool Notify(std::string_view title, std::string_view text) override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, "Notify");
    const QVariantMap hints{
        {"urgency", QVariant::fromValue(kNormalUrgency)},
        {"desktop-entry", QString::fromStdString(sender_.desktop_entry)},
        {"sound-name", QString::fromStdString(sender_.sound_name)},
    };
    call << QString::fromStdString(sender_.application_name)  // app_name
         << 0u                                                 // replaces_id: a notice per call
         << QString::fromStdString(sender_.desktop_entry)     // app_icon: the themed icon
         << ToQString(title) << ToQString(text)                // summary, body
         << QStringList() << hints
         << -1;                                                // expire_timeout: the server's
    // Sent without waiting for the reply: a slow notification server must
    // not hold up the next datagram.
    return bus.send(call);
  }

  bool CarriesTrayBalloons() const override { return carries_tray_balloons_; }

 private:
  Sender sender_;
  bool carries_tray_balloons_;
};

}  // namespace

std::unique_ptr<DesktopNotifier> MakeDesktopNotifier(DesktopNotifier::Sender sender) {
  return std::make_unique<DBusNotifier>(std::move(sender));
}
