// A call is seen where the desktop has no notification area: the built
// logger sends a desktop notification to the notification server of a
// private session bus, and the stand-in server checks what it got. Where the
// tray itself is a D-Bus one (StatusNotifierItem), the logger sends the
// balloon itself, so that it keeps its urgency and hints.

#include "notification_stand_in.h"
#include "ringdex_process.h"
#include "x_session.h"

#include "ringdex/texts.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <gtest/gtest.h>

#include <csignal>
#include <map>

using e2e::NotificationServerStandIn;
using e2e::PrivateSessionBus;
using e2e::RingdexFolders;
using e2e::StatusNotifierWatcherStandIn;
using e2e::WaitUntil;
using e2e::XSession;

// gtest shows texts as text.
void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

struct TrayCase {
  const char* name;
  bool dbus_tray;  // a StatusNotifierItem host on the bus, on an X display
};

void PrintTo(const TrayCase& c, std::ostream* os) { *os << c.name; }

class CallNotice : public ::testing::TestWithParam<TrayCase> {};

TEST_P(CallNotice, ReachesTheNotificationServerWithNormalUrgencyAndTheProgramsHints) {
  if (const std::string missing = PrivateSessionBus::Missing(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  if (const std::string missing = XSession::MissingPrograms(); GetParam().dbus_tray && !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const PrivateSessionBus bus;
  NotificationServerStandIn server(bus.Connection());
  std::unique_ptr<StatusNotifierWatcherStandIn> watcher;
  std::unique_ptr<XSession> desktop;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  if (GetParam().dbus_tray) {
    watcher = std::make_unique<StatusNotifierWatcherStandIn>(bus.Connection());
    desktop = std::make_unique<XSession>();
    environment = desktop->Environment();
  }
  environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());

  const RingdexFolders folders;
  auto process = folders.StartListening(environment);
  if (GetParam().dbus_tray) {
    // The logger's tray icon is on the bus: the tray case is the one tested.
    ASSERT_TRUE(WaitUntil([&] { return !watcher->items.isEmpty(); }))
        << process->readAllStandardError().toStdString();
  }

  folders.SendCall("0312345678");
  folders.SendCall("0698765432");
  ASSERT_TRUE(WaitUntil([&] { return server.received.size() >= 2; }))
      << process->readAllStandardError().toStdString();
  // Nothing else comes: the toolkit's own low-urgency balloon is not sent too.
  WaitUntil([&] { return server.received.size() > 2; }, 500);
  ASSERT_EQ(server.received.size(), 2u);

  const char* numbers[] = {"0312345678", "0698765432"};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(numbers[i]);
    const e2e::ReceivedNotice& notice = server.received[i];
    EXPECT_EQ(notice.app_name, "Yobelo");
    EXPECT_EQ(notice.summary, QStringLiteral("着信"));
    EXPECT_TRUE(notice.body.endsWith(QString::fromLatin1(numbers[i]))) << notice.body.toStdString();
    EXPECT_EQ(notice.replaces_id, 0u);  // each call a notice of its own
    const QVariant urgency = notice.hints.value("urgency");
    EXPECT_EQ(urgency.typeId(), QMetaType::UChar);  // the protocol's byte
    EXPECT_EQ(urgency.toInt(), 1);
    EXPECT_EQ(notice.hints.value("desktop-entry").toString(), "ringdex");
    EXPECT_EQ(notice.hints.value("sound-name").toString(), "phone-incoming-call");
  }

  process->terminate();
  EXPECT_TRUE(process->waitForFinished());
}

INSTANTIATE_TEST_SUITE_P(Desktops, CallNotice,
                         ::testing::Values(TrayCase{"WithoutNotificationArea", false},
                                           TrayCase{"WithStatusNotifierTray", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct MarkupCase {
  const char* name;
  QStringList capabilities;
  // The bodies' ends for the calls from "<b>0312345678<", "&amp;" and the
  // phone book's "A&B" (0398765432).
  std::vector<QString> bodies_end;
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

class CallNoticeBody : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(CallNoticeBody, CarriesTheTextAsTextWhateverTheServerReadsIt) {
  if (const std::string missing = PrivateSessionBus::Missing(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const PrivateSessionBus bus;
  NotificationServerStandIn server(bus.Connection(), GetParam().capabilities);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());

  const RingdexFolders folders;
  testing_support::WriteBytes(folders.Work() / "teldic.txt", "0398765432,A&B\r\n");
  auto process = folders.StartListening(environment);
  // One at a time: each notice is matched to its call.
  const char* numbers[] = {"<b>0312345678<", "&amp;", "0398765432"};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    folders.SendCall(numbers[i]);
    ASSERT_TRUE(WaitUntil([&] { return server.received.size() > i; }))
        << process->readAllStandardError().toStdString();
  }

  ASSERT_EQ(server.received.size(), GetParam().bodies_end.size());
  for (std::size_t i = 0; i < server.received.size(); ++i) {
    EXPECT_TRUE(server.received[i].body.endsWith(GetParam().bodies_end[i]))
        << server.received[i].body.toStdString() << " / " << GetParam().bodies_end[i].toStdString();
  }

  process->terminate();
  EXPECT_TRUE(process->waitForFinished());
}

INSTANTIATE_TEST_SUITE_P(
    Servers, CallNoticeBody,
    ::testing::Values(
        MarkupCase{"WithBodyMarkup",
                   {"body", "body-markup", "sound"},
                   {" &lt;b&gt;0312345678&lt;", " &amp;amp;", " A&amp;B 0398765432"}},
        MarkupCase{"PlainBody", {"body", "sound"}, {" <b>0312345678<", " &amp;", " A&B 0398765432"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// One item of an exported menu's layout (com.canonical.dbusmenu's
// "(ia{sv}av)"), with the items below it, by label.
void ReadLayoutItem(const QDBusArgument& argument, std::map<QString, int>& items) {
  int id = 0;
  QVariantMap properties;
  argument.beginStructure();
  argument >> id >> properties;
  argument.beginArray();
  while (!argument.atEnd()) {
    QDBusVariant child;
    argument >> child;
    ReadLayoutItem(child.variant().value<QDBusArgument>(), items);
  }
  argument.endArray();
  argument.endStructure();
  if (properties.contains("label")) items[properties.value("label").toString()] = id;
}

// The items of an exported menu, by label, as a tray reads them (GetLayout
// of the whole tree).
std::map<QString, int> MenuItems(const QDBusConnection& bus, const QString& service, const QString& path) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, "com.canonical.dbusmenu", "GetLayout");
  call << 0 << -1 << QStringList();
  const QDBusMessage reply = bus.call(call);
  std::map<QString, int> items;
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) return items;
  ReadLayoutItem(reply.arguments().at(1).value<QDBusArgument>(), items);
  return items;
}

// A StatusNotifierItem tray (a desktop panel's notification area) shows the
// menu the icon exports on the right click, and sends the item chosen back:
// the tray menu is that menu, and its end item ends the program in order.
TEST(StatusNotifierTray, ShowsTheTrayMenuWhoseEndItemEndsTheProgramWithItsSave) {
  if (const std::string missing = PrivateSessionBus::Missing(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  if (const std::string missing = XSession::MissingPrograms(); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const PrivateSessionBus bus;
  StatusNotifierWatcherStandIn watcher(bus.Connection());
  const XSession desktop;
  QProcessEnvironment environment = desktop.Environment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  const RingdexFolders folders;
  auto process = folders.StartListening(environment);
  ASSERT_TRUE(WaitUntil([&] { return !watcher.items.isEmpty(); }))
      << process->readAllStandardError().toStdString();
  const QString service = watcher.items.first();

  // The menu the icon exports, as the tray reads it.
  QString menu_path;
  EXPECT_TRUE(WaitUntil([&] {
    const QDBusMessage reply = bus.Connection().call(
        QDBusMessage::createMethodCall(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get")
        << QString("org.kde.StatusNotifierItem") << QString("Menu"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    menu_path = reply.arguments().at(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
    return !menu_path.isEmpty() && menu_path != "/NO_DBUSMENU";
  }));
  if (menu_path.isEmpty() || menu_path == "/NO_DBUSMENU") {
    process->kill();
    process->waitForFinished();
    FAIL() << "the icon " << service.toStdString() << " exports no menu (" << menu_path.toStdString() << "): "
           << process->readAllStandardError().toStdString();
  }

  std::map<QString, int> items;
  EXPECT_TRUE(WaitUntil([&] {
    items = MenuItems(bus.Connection(), service, menu_path);
    return items.contains(QStringLiteral("プログラム終了"));
  }));
  EXPECT_TRUE(items.contains(QStringLiteral("一覧の表示")));
  if (!items.contains(QStringLiteral("プログラム終了"))) {
    process->kill();
    process->waitForFinished();
    FAIL() << "no end item in the exported menu";
  }

  QDBusMessage click = QDBusMessage::createMethodCall(service, menu_path, "com.canonical.dbusmenu", "Event");
  click << items.at(QStringLiteral("プログラム終了")) << QString("clicked")
        << QVariant::fromValue(QDBusVariant(QVariant(0))) << 0u;
  bus.Connection().call(click);

  if (!process->waitForFinished(20000)) {
    process->kill();
    process->waitForFinished();
    FAIL() << "the end item did not end the program";
  }
  EXPECT_EQ(process->exitCode(), 0);
  const std::vector<std::string> history = e2e::FileLines(folders.History());
  ASSERT_FALSE(history.empty());
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker)) << history[0];
  EXPECT_NE(testing_support::ReadBytes(folders.Settings()).find("[POS]"), std::string::npos);
}

}  // namespace
