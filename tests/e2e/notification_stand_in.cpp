#include "notification_stand_in.h"

#include "support/event_wait.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStandardPaths>

#include <stdexcept>

namespace e2e {
namespace {

// The object goes on its path before the name is claimed, so a client that reacts to the name
// finds the object already there.
void Take(QDBusConnection bus, const QString& service, const QString& path, QObject* object) {
  if (!bus.registerObject(path, object,
                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)) {
    throw std::runtime_error("cannot register " + path.toStdString());
  }
  if (!bus.registerService(service)) {
    throw std::runtime_error("cannot take the name " + service.toStdString());
  }
}

}  // namespace

std::string PrivateSessionBus::Missing() {
  return QStandardPaths::findExecutable("dbus-daemon").isEmpty() ? "dbus-daemon" : "";
}

PrivateSessionBus::PrivateSessionBus() : daemon_(std::make_unique<OwnedProcess>()) {
  // The session configuration, but its own socket: nothing of the user's
  // desktop answers on it.
  daemon_->start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
  // A started process has not necessarily printed its address yet; the second wait holds until a
  // whole line can be read.
  if (!daemon_->waitForStarted() ||
      !testing_support::WaitUntil([&] { return daemon_->canReadLine(); }, 20000)) {
    throw std::runtime_error("dbus-daemon did not start");
  }
  address_ = QString::fromUtf8(daemon_->readLine()).trimmed();
  // Qt keeps connections by name; this object's address keeps two buses alive at once apart.
  connection_name_ = "test-bus-" + QString::number(reinterpret_cast<quintptr>(this));
}

PrivateSessionBus::~PrivateSessionBus() {
  QDBusConnection::disconnectFromBus(connection_name_);
  daemon_->terminate();
  // The last wait collects a killed daemon, and returns at once if it ended by itself.
  if (!daemon_->waitForFinished(5000)) daemon_->kill();
  daemon_->waitForFinished(5000);
}

QDBusConnection PrivateSessionBus::Connection() const {
  // A name already connected yields the same connection, so repeated calls share one.
  QDBusConnection bus = QDBusConnection::connectToBus(address_, connection_name_);
  if (!bus.isConnected()) throw std::runtime_error("cannot connect to the private bus");
  return bus;
}

NotificationServerStandIn::NotificationServerStandIn(QDBusConnection bus, QStringList capabilities)
    : capabilities(std::move(capabilities)) {
  Take(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", this);
}

uint NotificationServerStandIn::Notify(const QString& app_name, uint replaces_id,
                                       const QString& app_icon, const QString& summary,
                                       const QString& body, const QStringList& actions,
                                       const QVariantMap& hints, int expire_timeout) {
  received.push_back(
      {app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout});
  // Ids count from 1, since the protocol keeps 0 for "replaces nothing"; a replacing notice also
  // gets a new entry and id.
  return static_cast<uint>(received.size());
}

QStringList NotificationServerStandIn::GetCapabilities() { return capabilities; }

void NotificationServerStandIn::CloseNotification(uint) {}

QString NotificationServerStandIn::GetServerInformation(QString& vendor, QString& version,
                                                        QString& spec_version) {
  vendor = "ringdex tests";
  version = "1";
  spec_version = "1.2";
  return "stand-in";
}

StatusNotifierWatcherStandIn::StatusNotifierWatcherStandIn(QDBusConnection bus) {
  Take(bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", this);
}

void StatusNotifierWatcherStandIn::RegisterStatusNotifierItem(const QString& service) {
  items << service;
}

void StatusNotifierWatcherStandIn::RegisterStatusNotifierHost(const QString&) {}

}  // namespace e2e
