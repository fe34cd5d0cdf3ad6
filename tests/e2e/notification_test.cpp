// A call is seen where the desktop has no notification area: the built
// logger sends a desktop notification to the notification server of a
// private session bus, and the stand-in server checks what it got. Where the
// tray itself is a D-Bus one (StatusNotifierItem), the logger sends the
// balloon itself, so that it keeps its urgency and hints.

#include "notification_stand_in.h"
#include "ringdex_process.h"
#include "x_session.h"

#include <gtest/gtest.h>

#include <csignal>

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
