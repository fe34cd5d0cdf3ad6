/*
 * Runs XFCE on an XSession's display and a private session bus: the panel alone, or a whole
 * session with log-in and log-out. Both classes write their settings into a temporary home first,
 * then XfceEnvironment points the programs, and the services the bus starts by itself, at that
 * home. Names on the bus tell when a program is ready. At the end the main program goes first and
 * EndXfceServices follows, since the services are no children of the test.
 */
#include "xfce_desktop.h"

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

// Bus names whose coming and going is waited for. The settings and notification services are the
// two that EndXfceServices ends.
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kSettingsService = "org.xfce.Xfconf";
constexpr const char* kNotificationService = "org.freedesktop.Notifications";
constexpr const char* kSessionManager = "org.xfce.SessionManager";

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

// No SSH or GPG agent: the session manager starts one at log-in and asks
// gpgconf to end it at log-out without waiting, so it could outlive the test.
// An office's agent has nothing to do with the logger's session.
constexpr const char* kSessionSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-session" version="1.0">
  <property name="startup" type="empty">
    <property name="ssh-agent" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
    <property name="gpg-agent" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
  </property>
</channel>
)";

// Gives -1 instead of throwing when the label is missing, so FirstIconCentre() can pass over a
// window that has just vanished. A coordinate can truly be -1, so only the width and height tell a
// failure.
int FieldOf(const QString& text, const QString& label) {
  const QRegularExpressionMatch match =
      QRegularExpression(QRegularExpression::escape(label) + R"(:\s*(-?\d+))").match(text);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

std::string XfcePanel::Missing() {
  return QStandardPaths::findExecutable("xfce4-panel").isEmpty() ? "xfce4-panel" : "";
}

// Call it before anything uses the bus's services: one that already runs keeps the environment it
// was started with. The folder names under the home must match those the constructors write to and
// SavedSession() reads from.
QProcessEnvironment XfceEnvironment(const XSession& desktop, const PrivateSessionBus& bus,
                                    const std::filesystem::path& home) {
  QProcessEnvironment environment = desktop.Environment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  environment.insert("HOME", QString::fromStdString(home.string()));
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
  environment.insert("XDG_CACHE_HOME", QString::fromStdString((home / "cache").string()));
  environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
  // No accessibility bus: it would outlive the programs.
  environment.insert("NO_AT_BRIDGE", "1");
  environment.insert("GTK_A11Y", "none");
  // With this variable set, the programs would try to join the session manager of the desktop the
  // test was started from.
  environment.remove("SESSION_MANAGER");

  // The services the bus starts on a program's first call must read the
  // same folders.
  qDBusRegisterMetaType<QMap<QString, QString>>();  // a{ss}
  QMap<QString, QString> activation;
  // DISPLAY is among them so that a service which draws windows, such as the notification one,
  // uses the private screen.
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "DISPLAY", "NO_AT_BRIDGE",
                           "GTK_A11Y"}) {
    activation.insert(name, environment.value(name));
  }
  QDBusMessage update = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "UpdateActivationEnvironment");
  // The map can be sent only because its type was registered above; Qt cannot marshal an
  // unregistered one.
  update << QVariant::fromValue(activation);
  if (bus.Connection().call(update).type() != QDBusMessage::ReplyMessage) {
    throw std::runtime_error("the bus took no activation environment");
  }
  return environment;
}

// No QProcess holds these services, so the bus is asked for their process ids. Asking the bus, not
// the service, matters: a call to a service that is not running could start it.
void EndXfceServices(const QDBusConnection& bus) {
  for (const char* service : {kSettingsService, kNotificationService}) {
    const QDBusReply<uint> pid = bus.interface()->servicePid(service);
    // Nobody owns the name, so there is nothing to end.
    if (!pid.isValid()) continue;
    ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
    // The name leaves the bus when the process's connection closes. The wait is bounded, and
    // running out of time is not reported.
    testing_support::WaitUntil([&] { return !bus.interface()->isServiceRegistered(service).value(); }, 10000);
  }
}

XfcePanel::XfcePanel(const XSession& desktop, const PrivateSessionBus& bus)
    : desktop_(desktop), bus_(bus.Connection()) {
  // xfconf looks for its channels in this folder below XDG_CONFIG_HOME, one file per channel,
  // named after it. The file must be there before the panel first asks for its settings.
  const std::filesystem::path settings = home_ / "config/xfce4/xfconf/xfce-perchannel-xml";
  std::filesystem::create_directories(settings);
  testing_support::WriteBytes(settings / "xfce4-panel.xml", kPanelSettings);
  const QProcessEnvironment environment = XfceEnvironment(desktop, bus, home_.path());

  panel_ = std::make_unique<OwnedProcess>();
  panel_->setProcessEnvironment(environment);
  panel_->start("xfce4-panel", {});
  if (!panel_->waitForStarted()) throw std::runtime_error("xfce4-panel did not start");
  // A started process is not enough: icons can register only once the watcher's name is on the
  // bus.
  if (!testing_support::WaitUntil([&] { return bus_.interface()->isServiceRegistered(kWatcher).value(); },
                                  30000)) {
    const std::string output = panel_->readAllStandardError().toStdString();
    // The destructor does not run when a constructor throws, so the panel and its services are
    // ended here.
    Stop();
    throw std::runtime_error("xfce4-panel started no notification area: " + output);
  }
}

XfcePanel::~XfcePanel() { Stop(); }

// Does nothing when the panel has already ended, so the destructor may call it at any time.
void XfcePanel::Stop() {
  if (!panel_ || panel_->state() == QProcess::NotRunning) return;
  panel_->terminate();
  if (!panel_->waitForFinished(10000)) {
    panel_->kill();
    panel_->waitForFinished(5000);
  }
  // Its plugin runs in a process of its own, which ends with the panel.
  testing_support::WaitUntil([&] { return !bus_.interface()->isServiceRegistered(kWatcher).value(); }, 10000);
  // Last, because a panel still running could make the bus start the settings service again.
  EndXfceServices(bus_);
}

QPoint XfcePanel::FirstIconCentre() const {
  // The panel's window: the visible one of its windows as wide as the screen.
  const auto ids = desktop_.Run("xdotool", {"search", "--onlyvisible", "--classname", "xfce4-panel"});
  for (const QString& id : ids.value_or("").split('\n', Qt::SkipEmptyParts)) {
    const QString info = desktop_.Run("xwininfo", {"-id", id}).value_or("");
    const int width = FieldOf(info, "Width"), height = FieldOf(info, "Height");
    // The screen is 1024 pixels wide and the panel 28 high, so the limits of 1000 and 40 leave
    // some slack. A panel at 0,740 gives the point 14,754: half its height in from the left and
    // from the top.
    if (width < 1000 || height <= 0 || height > 40) continue;
    // The notification area starts the panel; its first icon is about a
    // panel's height wide.
    return {FieldOf(info, "Absolute upper-left X") + height / 2, FieldOf(info, "Absolute upper-left Y") + height / 2};
  }
  // Also reached when the search itself failed. There is no waiting here, so the panel must
  // already be on the screen.
  throw std::runtime_error("no panel window");
}

std::string XfceSession::Missing() {
  for (const char* program : {"xfce4-session", "xfce4-session-logout", "xfwm4"}) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return program;
  }
  return {};
}

// Prepares only the files and the environment; nothing of the session runs before LogIn().
XfceSession::XfceSession(const XSession& display, const PrivateSessionBus& bus, const std::string& autostart)
    : bus_(bus), connection_(bus.Connection()) {
  const std::filesystem::path entries = home_ / "config/autostart";
  std::filesystem::create_directories(entries);
  // The command goes in unescaped, inside double quotes on an Exec line, so the caller must pass
  // text that is valid there, without bare double quotes.
  testing_support::WriteBytes(entries / "ringdex.desktop",
                              "[Desktop Entry]\nType=Application\nName=Yobelo\nExec=sh -c \"" + autostart + "\"\n");
  const std::filesystem::path settings = home_ / "config/xfce4/xfconf/xfce-perchannel-xml";
  std::filesystem::create_directories(settings);
  testing_support::WriteBytes(settings / "xfce4-session.xml", kSessionSettings);
  environment_ = XfceEnvironment(display, bus, home_.path());
  // A runtime folder of the session's own: the logger's one-instance guard
  // meets only the copies of this session.
  std::filesystem::create_directory(home_ / "runtime");
  // The XDG rules want a runtime folder that its user alone can enter.
  std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
  // Added after XfceEnvironment() told the bus its variables, so it reaches the programs started
  // with environment_, not the services the bus starts.
  environment_.insert("XDG_RUNTIME_DIR", QString::fromStdString((home_ / "runtime").string()));
}

// The order of the tests matters: LogOut() uses manager_, which is null when LogIn() was never
// called. The kill is for a session that did not end by logging out.
XfceSession::~XfceSession() {
  if (manager_ && manager_->state() != QProcess::NotRunning && !LogOut()) {
    manager_->kill();
    manager_->waitForFinished(5000);
  }
  EndXfceServices(connection_);
}

void XfceSession::LogIn() {
  manager_ = std::make_unique<OwnedProcess>();
  manager_->setProcessEnvironment(environment_);
  manager_->start("xfce4-session", {});
  if (!manager_->waitForStarted()) throw std::runtime_error("xfce4-session did not start");
  // The name shows that the manager answers; the autostart entry may still be on its way, so a
  // caller has to wait for that program itself.
  if (!testing_support::WaitUntil(
          [&] { return connection_.interface()->isServiceRegistered(kSessionManager).value(); }, 30000)) {
    throw std::runtime_error("xfce4-session did not come: " + manager_->readAllStandardError().toStdString());
  }
}

// Needs an earlier LogIn(). The tool only passes the request on, so the result is whether the
// manager itself ended within 30 seconds, whatever became of the tool.
bool XfceSession::LogOut() {
  QProcess logout;
  logout.setProcessEnvironment(environment_);
  // Without the option the tool would open a dialog and wait for a choice.
  logout.start("xfce4-session-logout", {"--logout"});
  if (!logout.waitForFinished(20000)) logout.kill();
  return manager_->waitForFinished(30000);
}

// Gives the content of the first matching file, or an empty string when no session was saved. The
// folder is checked first because directory_iterator throws on a missing one.
std::string XfceSession::SavedSession() const {
  // "xfce4-session-<host>:<display>"
  if (!std::filesystem::is_directory(home_ / "cache/sessions")) return {};
  for (const auto& entry : std::filesystem::directory_iterator(home_ / "cache/sessions")) {
    if (entry.path().filename().string().starts_with("xfce4-session-")) {
      return testing_support::ReadBytes(entry.path());
    }
  }
  return {};
}

}  // namespace e2e
