#include "xfce_panel.h"

#include "support/event_wait.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <filesystem>
#include <stdexcept>

namespace e2e {
namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kSettingsService = "org.xfce.Xfconf";

// One panel of 28 pixels along the bottom edge, holding the notification
// area ("systray") alone. A panel without settings would ask on its first
// start which layout to take, in a dialog no test answers.
constexpr const char* kPanelSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=10;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";

int FieldOf(const QString& text, const QString& label) {
  const QRegularExpressionMatch match =
      QRegularExpression(QRegularExpression::escape(label) + R"(:\s*(-?\d+))").match(text);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

std::string XfcePanel::Missing() {
  return QStandardPaths::findExecutable("xfce4-panel").isEmpty() ? "xfce4-panel" : "";
}

XfcePanel::XfcePanel(const XSession& desktop, const PrivateSessionBus& bus)
    : desktop_(desktop), bus_(bus.Connection()) {
  const std::filesystem::path settings = home_ / "config/xfce4/xfconf/xfce-perchannel-xml";
  std::filesystem::create_directories(settings);
  testing_support::WriteBytes(settings / "xfce4-panel.xml", kPanelSettings);

  QProcessEnvironment environment = desktop.Environment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  environment.insert("HOME", QString::fromStdString(home_.path().string()));
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home_ / "config").string()));
  environment.insert("XDG_CACHE_HOME", QString::fromStdString((home_ / "cache").string()));
  environment.insert("XDG_DATA_HOME", QString::fromStdString((home_ / "data").string()));
  // No accessibility bus: it would outlive the panel.
  environment.insert("NO_AT_BRIDGE", "1");
  environment.insert("GTK_A11Y", "none");
  environment.remove("SESSION_MANAGER");

  // The settings daemon (xfconfd) is started by the bus on the panel's
  // first call: it must read the same folder.
  QDBusMessage update = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "UpdateActivationEnvironment");
  qDBusRegisterMetaType<QMap<QString, QString>>();  // a{ss}
  QMap<QString, QString> activation;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "DISPLAY"}) {
    activation.insert(name, environment.value(name));
  }
  update << QVariant::fromValue(activation);
  if (bus_.call(update).type() != QDBusMessage::ReplyMessage) {
    throw std::runtime_error("the bus took no activation environment");
  }

  panel_ = std::make_unique<QProcess>();
  panel_->setProcessEnvironment(environment);
  panel_->start("xfce4-panel", {});
  if (!panel_->waitForStarted()) throw std::runtime_error("xfce4-panel did not start");
  if (!testing_support::WaitUntil([&] { return bus_.interface()->isServiceRegistered(kWatcher).value(); },
                                  30000)) {
    const std::string output = panel_->readAllStandardError().toStdString();
    Stop();
    throw std::runtime_error("xfce4-panel started no notification area: " + output);
  }
}

XfcePanel::~XfcePanel() { Stop(); }

void XfcePanel::Stop() {
  if (!panel_ || panel_->state() == QProcess::NotRunning) return;
  panel_->terminate();
  if (!panel_->waitForFinished(10000)) {
    panel_->kill();
    panel_->waitForFinished(5000);
  }
  // Its plugin runs in a process of its own, which ends with the panel.
  testing_support::WaitUntil([&] { return !bus_.interface()->isServiceRegistered(kWatcher).value(); }, 10000);
  // The settings daemon the bus started for the panel writes its settings
  // when it ends: it ends now, while their folder is still there.
  const QDBusReply<uint> settings_daemon = bus_.interface()->servicePid(kSettingsService);
  if (settings_daemon.isValid()) {
    ::kill(static_cast<pid_t>(settings_daemon.value()), SIGTERM);
    testing_support::WaitUntil(
        [&] { return !bus_.interface()->isServiceRegistered(kSettingsService).value(); }, 10000);
  }
}

QPoint XfcePanel::FirstIconCentre() const {
  // The panel's window: the visible one of its windows as wide as the screen.
  const auto ids = desktop_.Run("xdotool", {"search", "--onlyvisible", "--classname", "xfce4-panel"});
  for (const QString& id : ids.value_or("").split('\n', Qt::SkipEmptyParts)) {
    const QString info = desktop_.Run("xwininfo", {"-id", id}).value_or("");
    const int width = FieldOf(info, "Width"), height = FieldOf(info, "Height");
    if (width < 1000 || height <= 0 || height > 40) continue;
    // The notification area starts the panel; its first icon is about a
    // panel's height wide.
    return {FieldOf(info, "Absolute upper-left X") + height / 2, FieldOf(info, "Absolute upper-left Y") + height / 2};
  }
  throw std::runtime_error("no panel window");
}

}  // namespace e2e
