#pragma once

// A private session bus started by the test (dbus-daemon --session), and
// stand-ins for the desktop's services on it: the notification server, which
// records every notice it is sent, and the StatusNotifierItem watcher of a
// tray that shows icons over D-Bus.

#include <QDBusConnection>
#include <QObject>
#include "owned_process.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <string>
#include <vector>

namespace e2e {

class PrivateSessionBus {
 public:
  // Empty when dbus-daemon is there; else what is missing.
  static std::string Missing();

  PrivateSessionBus();  // throws when the daemon does not start
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  QString Address() const { return address_; }
  // A connection of the test's own on this bus.
  QDBusConnection Connection() const;

 private:
  std::unique_ptr<OwnedProcess> daemon_;
  QString address_;
  QString connection_name_;
};

struct ReceivedNotice {
  QString app_name;
  uint replaces_id;
  QString app_icon;
  QString summary;
  QString body;
  QStringList actions;
  QVariantMap hints;
  int expire_timeout;
};

class NotificationServerStandIn : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  // Takes the service's name on the bus; throws when it cannot. Announces
  // `capabilities` (GetCapabilities).
  explicit NotificationServerStandIn(QDBusConnection bus,
                                     QStringList capabilities = {"body", "sound"});

  std::vector<ReceivedNotice> received;
  QStringList capabilities;

 public slots:
  uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
              const QString& summary, const QString& body, const QStringList& actions,
              const QVariantMap& hints, int expire_timeout);
  QStringList GetCapabilities();
  void CloseNotification(uint id);
  QString GetServerInformation(QString& vendor, QString& version, QString& spec_version);
};

class StatusNotifierWatcherStandIn : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
  Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
 public:
  explicit StatusNotifierWatcherStandIn(QDBusConnection bus);

  bool IsStatusNotifierHostRegistered() const { return true; }
  int ProtocolVersion() const { return 0; }
  QStringList RegisteredStatusNotifierItems() const { return items; }

  QStringList items;

 public slots:
  void RegisterStatusNotifierItem(const QString& service);
  void RegisterStatusNotifierHost(const QString& service);
};

}  // namespace e2e
