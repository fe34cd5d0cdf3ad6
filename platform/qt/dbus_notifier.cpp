// Desktop notifications through org.freedesktop.Notifications on the
// session bus (the freedesktop Desktop Notifications protocol).

#include "platform/forms/desktop_notifier.h"

#include "platform/qt/qt_text.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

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

// A server that announces "body-markup" reads the body as a small subset of
// HTML: a number from the network or a name from the phone book ("<b>",
// "A&B") would be drawn as markup, or the notice refused as invalid. There
// the three characters that start markup go as entities.
QString BodyFor(const QString& text, bool body_markup) {
  if (!body_markup) return text;
  QString body;
  body.reserve(text.size());
  for (const QChar c : text) {
    if (c == u'&') {
      body += u"&amp;";
    } else if (c == u'<') {
      body += u"&lt;";
    } else if (c == u'>') {
      body += u"&gt;";
    } else {
      body += c;
    }
  }
  return body;
}

class DBusNotifier : public DesktopNotifier {
 public:
  explicit DBusNotifier(Sender sender)
      : sender_(std::move(sender)),
        carries_tray_balloons_(QDBusConnection::sessionBus().isConnected() &&
                               StatusNotifierHostRegistered(QDBusConnection::sessionBus())) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    AskCapabilities();
    // Another server (a desktop's own, started later, or one that restarted)
    // may read the body otherwise: it is asked again.
    server_watch_ = std::make_unique<QDBusServiceWatcher>(kService, bus,
                                                          QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(server_watch_.get(), &QDBusServiceWatcher::serviceRegistered, server_watch_.get(),
                     [this] { AskCapabilities(); });
  }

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
         << ToQString(title) << BodyFor(ToQString(text), BodyMarkup())  // summary, body
         << QStringList() << hints
         << -1;                                                // expire_timeout: the server's
    // Sent without waiting for the reply: a slow notification server must
    // not hold up the next datagram.
    return bus.send(call);
  }

  bool CarriesTrayBalloons() const override { return carries_tray_balloons_; }

 private:
  // Asked without waiting, at the start and when a server takes the name; the
  // answer is waited for only by a notice sent before it came.
  void AskCapabilities() {
    capabilities_ = QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(kService, kPath, kService, "GetCapabilities"));
  }

  bool BodyMarkup() {
    if (!capabilities_) return false;
    capabilities_->waitForFinished();
    const QDBusPendingReply<QStringList> reply(*capabilities_);
    return reply.isValid() && reply.value().contains(QStringLiteral("body-markup"));
  }

  Sender sender_;
  bool carries_tray_balloons_;
  std::optional<QDBusPendingCall> capabilities_;
  std::unique_ptr<QDBusServiceWatcher> server_watch_;
};

}  // namespace

std::unique_ptr<DesktopNotifier> MakeDesktopNotifier(DesktopNotifier::Sender sender) {
  return std::make_unique<DBusNotifier>(std::move(sender));
}
