// The tray menu ("一覧の表示", "プログラム終了") on each kind of tray, with
// the built logger: a StatusNotifierItem tray (XFCE's own panel, and a
// stand-in for its watcher) shows the menu the icon exports over D-Bus; an
// XEmbed tray (trayer) leaves the menu to the program. Either way a right
// click opens it once, and its end item ends the program with its save.

#include "notification_stand_in.h"
#include "ringdex_process.h"
#include "status_notifier_menu.h"
#include "x_session.h"
#include "xfce_desktop.h"

#include "ringdex/texts.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

using e2e::ExportedMenu;
using e2e::PrivateSessionBus;
using e2e::RingdexFolders;
using e2e::WaitUntil;
using e2e::XfcePanel;
using e2e::XSession;

namespace {

#define SKIP_WITHOUT(missing_text)                                                          \
  if (const std::string missing = (missing_text); !missing.empty()) {                        \
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";     \
  }

const QString kShowList = QStringLiteral("一覧の表示");
const QString kEndProgram = QStringLiteral("プログラム終了");

// The end item ran the orderly end: the run ends with exit code 0, the
// history's first line is the stop marker and the window's bounds are saved.
void ExpectEndedWithItsSave(QProcess& process, const RingdexFolders& folders) {
  if (!process.waitForFinished(20000)) {
    process.kill();
    process.waitForFinished();
    FAIL() << "the end item did not end the program";
  }
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  const std::vector<std::string> history = e2e::FileLines(folders.History());
  ASSERT_FALSE(history.empty());
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker)) << history[0];
  EXPECT_NE(testing_support::ReadBytes(folders.Settings()).find("[POS]"), std::string::npos);
}

// The items a StatusNotifierItem tray lists (its watcher's property).
QStringList RegisteredItems(const QDBusConnection& bus) {
  const QDBusMessage reply = bus.call(
      QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                     "org.freedesktop.DBus.Properties", "Get")
      << QString("org.kde.StatusNotifierWatcher") << QString("RegisteredStatusNotifierItems"));
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().at(0).value<QDBusVariant>().variant().toStringList();
}

// The logger's exported menu, once it lists both items.
std::optional<ExportedMenu> WaitForTrayMenu(const QDBusConnection& bus, const QString& service) {
  std::optional<ExportedMenu> menu;
  WaitUntil([&] {
    menu = e2e::ReadExportedMenu(bus, service);
    return menu && menu->items.contains(kShowList) && menu->items.contains(kEndProgram);
  });
  return menu;
}

// A right click at `where` opens one menu on the screen; the user then
// picks its last item, "プログラム終了", with the keyboard.
void RightClickAndChooseTheLastItem(const XSession& desktop, QPoint where, QProcess& process) {
  const QStringList before = desktop.ShownOverrideRedirectWindows();
  const auto menus = [&] {
    QStringList opened = desktop.ShownOverrideRedirectWindows();
    for (const QString& window : before) opened.removeAll(window);
    return opened.size();
  };
  desktop.Run("xdotool", {"mousemove", QString::number(where.x()), QString::number(where.y()), "click", "3"});
  ASSERT_TRUE(WaitUntil([&] { return menus() > 0; }))
      << "no menu opened: " << process.readAllStandardError().toStdString();
  // Another menu opening late would stand beside the first one.
  WaitUntil([&] { return menus() > 1; }, 500);
  EXPECT_EQ(menus(), 1);
  desktop.Run("xdotool", {"key", "Up", "Return"});
}

// The tray's watcher alone, as a stand-in: the item registers, exports the
// tray menu, and the tray's "clicked" event on the end item ends the run.
TEST(StatusNotifierTray, ExportsTheTrayMenuWhoseEndItemEndsTheProgramWithItsSave) {
  SKIP_WITHOUT(PrivateSessionBus::Missing());
  SKIP_WITHOUT(XSession::MissingPrograms());
  const PrivateSessionBus bus;
  e2e::StatusNotifierWatcherStandIn watcher(bus.Connection());
  const XSession desktop;
  QProcessEnvironment environment = desktop.Environment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  const RingdexFolders folders;
  auto process = folders.StartListening(environment);
  ASSERT_TRUE(WaitUntil([&] { return !watcher.items.isEmpty(); }))
      << process->readAllStandardError().toStdString();
  const QString service = watcher.items.first().section('/', 0, 0);

  const std::optional<ExportedMenu> menu = WaitForTrayMenu(bus.Connection(), service);
  ASSERT_TRUE(menu.has_value()) << "the icon " << service.toStdString() << " exports no tray menu";
  EXPECT_TRUE(e2e::ClickExportedItem(bus.Connection(), service, *menu, kEndProgram));
  ExpectEndedWithItsSave(*process, folders);
}

// XFCE's panel: the logger's icon is one of its StatusNotifierItems, the
// right click shows the panel's drawing of the tray menu and no menu of the
// program's own, and choosing its end item ends the run.
TEST(StatusNotifierTray, XfcePanelShowsTheTrayMenuOnceAndItsEndItemEndsTheProgram) {
  SKIP_WITHOUT(PrivateSessionBus::Missing());
  SKIP_WITHOUT(XSession::MissingPrograms());
  SKIP_WITHOUT(XfcePanel::Missing());
  const PrivateSessionBus bus;
  const XSession desktop;
  const XfcePanel panel(desktop, bus);
  QProcessEnvironment environment = desktop.Environment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  const RingdexFolders folders;
  auto process = folders.StartListening(environment);

  QStringList items;
  ASSERT_TRUE(WaitUntil([&] { return !(items = RegisteredItems(bus.Connection())).isEmpty(); }))
      << process->readAllStandardError().toStdString();
  const QString service = items.first().section('/', 0, 0);
  const std::optional<ExportedMenu> menu = WaitForTrayMenu(bus.Connection(), service);
  ASSERT_TRUE(menu.has_value()) << "the icon " << service.toStdString() << " exports no tray menu";

  RightClickAndChooseTheLastItem(desktop, panel.FirstIconCentre(), *process);
  ExpectEndedWithItsSave(*process, folders);
}

// trayer (XEmbed): the icon is a window of the logger's inside the tray; the
// right click opens the tray menu once, at the icon.
TEST(XEmbedTray, RightClickOpensTheTrayMenuOnceAndItsEndItemEndsTheProgram) {
  SKIP_WITHOUT(XSession::MissingPrograms(/*with_tray=*/true));
  const XSession desktop(/*with_tray=*/true);
  const RingdexFolders folders;
  auto process = folders.StartListening(desktop.Environment());

  // The icon: the logger's small window that the tray holds.
  std::optional<QRect> icon;
  ASSERT_TRUE(WaitUntil([&] {
    for (const QString& window : desktop.ShownWindowsOf(process->processId())) {
      const std::optional<QRect> area = desktop.ClientArea(window);
      if (area && area->width() <= 48 && area->height() <= 48) icon = area;
    }
    return icon.has_value();
  })) << process->readAllStandardError().toStdString();

  RightClickAndChooseTheLastItem(desktop, icon->center(), *process);
  ExpectEndedWithItsSave(*process, folders);
}

}  // namespace
