// The built logger where the desktop session itself changes under it: a
// notification area (trayer's, XFCE's panel's) that comes after the logger
// started and goes again, and
// the X server that goes away at the end of a session without a session
// manager.

#include "notification_stand_in.h"
#include "ringdex_process.h"
#include "x_session.h"
#include "xfce_desktop.h"

#include "common/ini_file.h"
#include "ringdex/texts.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>

using e2e::FileLines;
using e2e::RingdexFolders;
using e2e::WaitUntil;
using e2e::XSession;

namespace {

#define SKIP_WITHOUT_DESKTOP(with_tray)                                         \
  if (const std::string missing = XSession::MissingPrograms(with_tray);         \
      !missing.empty()) {                                                       \
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)"; \
  }

void WriteSettings(const RingdexFolders& folders) {
  testing_support::WriteBytes(folders.Settings(), "[SYSTEM]\r\nSERVERPORT=" + std::to_string(folders.Port()) +
                                                      "\r\n[POS]\r\nT=30\r\nL=40\r\nH=240\r\nW=600\r\n");
}

// The window's state and type as the window manager and the taskbar read them.
QString StateOf(const XSession& desktop, const QString& window) {
  return desktop.Run("xprop", {"-id", window, "WM_STATE", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE"})
      .value_or("");
}

// Taskbars show normal windows and leave out utility windows and those that
// ask to be left out.
bool HasTaskbarButton(const QString& state) {
  return state.contains("WM_STATE") && !state.contains("_NET_WM_STATE_SKIP_TASKBAR") &&
         !state.contains("_NET_WM_WINDOW_TYPE_UTILITY") && !state.contains("Withdrawn");
}

// Whether the menu bar shows the tray menu's two items after its own three:
// with them the bar is drawn on from about 240 pixels to about 400 (its
// fourth and fifth items, the journal's item after them), without them it
// is bare past the journal's item, which ends before 300.
bool MenuBarShowsTheTrayItems(const XSession& desktop, const QString& window) {
  const std::optional<QRect> client = desktop.ClientArea(window);
  if (!client) return false;
  const QImage strip = desktop.Grab(QRect(client->x() + 300, client->y() + 3, 95, 17));
  if (strip.isNull()) return false;
  const QColor bar(strip.pixel(strip.width() - 1, 0));
  int inked = 0;
  for (int y = 0; y < strip.height(); ++y) {
    for (int x = 0; x < strip.width(); ++x) {
      inked += std::abs(QColor(strip.pixel(x, y)).lightness() - bar.lightness()) > 80 ? 1 : 0;
    }
  }
  return inked > 40;
}

// A notification area that comes later: trayer's (XEmbed), or XFCE's panel
// (whose notification area takes StatusNotifierItems and XEmbed icons; a
// logger that started without it keeps an XEmbed icon).
enum class LateTrayKind { kTrayer, kXfcePanel };

struct LateTrayCase {
  const char* name;
  LateTrayKind kind;
};

void PrintTo(const LateTrayCase& c, std::ostream* os) { *os << c.name; }

class LateTray : public ::testing::TestWithParam<LateTrayCase> {};

TEST_P(LateTray, ListMovesIntoATrayThatComesAfterTheStartAndBackOutWhenItGoes) {
  const bool panel = GetParam().kind == LateTrayKind::kXfcePanel;
  SKIP_WITHOUT_DESKTOP(!panel);
  if (panel) {
    for (const std::string& missing : {e2e::PrivateSessionBus::Missing(), e2e::XfcePanel::Missing()}) {
      if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
    }
  }
  // A session bus with no tray on it yet: the panel comes later.
  std::optional<e2e::PrivateSessionBus> bus;
  if (panel) bus.emplace();
  XSession desktop;  // no notification area yet
  std::optional<e2e::XfcePanel> xfce_panel;
  const RingdexFolders folders;
  WriteSettings(folders);
  QProcessEnvironment environment = desktop.Environment();
  if (bus) environment.insert("DBUS_SESSION_BUS_ADDRESS", bus->Address());
  auto process = folders.StartListening(environment);
  std::optional<QString> window;
  ASSERT_TRUE(WaitUntil([&] {
    if (!window) window = desktop.FindWindow("Yobelo");
    return window && desktop.IsViewable(*window);
  })) << process->readAllStandardError().toStdString();
  EXPECT_TRUE(HasTaskbarButton(StateOf(desktop, *window))) << StateOf(desktop, *window).toStdString();
  EXPECT_TRUE(WaitUntil([&] { return MenuBarShowsTheTrayItems(desktop, *window); }))
      << "without a tray the bar lacks the tray menu's items";

  if (panel) {
    xfce_panel.emplace(desktop, *bus);
  } else {
    desktop.StartTray();
  }

  // No taskbar button, the list still shown: as at a start with a tray.
  QString state;
  EXPECT_TRUE(WaitUntil([&] {
    const auto id = desktop.FindWindow("Yobelo");
    state = id ? StateOf(desktop, *id) : QString();
    return id && desktop.IsViewable(*id) && !HasTaskbarButton(state);
  }, 10000)) << state.toStdString();
  window = desktop.FindWindow("Yobelo");
  ASSERT_TRUE(window.has_value());
  // The tray menu's items are the tray's alone now.
  EXPECT_TRUE(WaitUntil([&] { return !MenuBarShowsTheTrayItems(desktop, *window); }))
      << "with a tray the bar keeps the tray menu's items";

  // The list put away goes into the tray now: withdrawn, not minimised.
  ASSERT_TRUE(desktop.RequestClose(*window));
  ASSERT_TRUE(WaitUntil([&] { return !desktop.IsViewable(*window); }));
  EXPECT_FALSE(StateOf(desktop, *window).contains("Iconic")) << StateOf(desktop, *window).toStdString();

  if (panel) {
    xfce_panel->Stop();
  } else {
    desktop.StopTray();
  }

  // Back to a taskbar button, minimised.
  EXPECT_TRUE(WaitUntil([&] {
    const auto id = desktop.FindWindow("Yobelo");
    state = id ? StateOf(desktop, *id) : QString();
    return state.contains("Iconic") && HasTaskbarButton(state);
  }, 10000)) << state.toStdString();
  EXPECT_EQ(process->state(), QProcess::Running);
  // Shown again from its taskbar button, the bar has the two items back.
  window = desktop.FindWindow("Yobelo");
  ASSERT_TRUE(window.has_value());
  desktop.Run("wmctrl", {"-i", "-a", *window});
  EXPECT_TRUE(WaitUntil([&] { return desktop.IsViewable(*window) && MenuBarShowsTheTrayItems(desktop, *window); }))
      << "the bar did not get the tray menu's items back";

  ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
  ASSERT_TRUE(process->waitForFinished(20000));
  EXPECT_EQ(process->exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Trays, LateTray,
                         ::testing::Values(LateTrayCase{"Trayer", LateTrayKind::kTrayer},
                                           LateTrayCase{"XfcePanel", LateTrayKind::kXfcePanel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XServerGone, LoggerSavesAsAtAnOrderlyEnd) {
  SKIP_WITHOUT_DESKTOP(false);
  XSession desktop;
  const RingdexFolders folders;
  testing_support::WriteBytes(folders.Settings(),
                              "[SYSTEM]\r\nSERVERPORT=" + std::to_string(folders.Port()) + "\r\n");
  auto process = folders.StartListening(desktop.Environment());
  ASSERT_TRUE(WaitUntil([&] {
    const auto window = desktop.FindWindow("Yobelo");
    return window && desktop.IsViewable(*window);
  })) << process->readAllStandardError().toStdString();
  folders.SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0311111111") == 1; }));

  desktop.KillServer();

  ASSERT_TRUE(process->waitForFinished(20000));
  // Qt's xcb plugin ends the process with exit(1); the save comes before.
  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 1);
  const std::vector<std::string> history = FileLines(folders.History());
  ASSERT_EQ(history.size(), 3u) << process->readAllStandardError().toStdString();
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker)) << history[0];
  EXPECT_TRUE(history[1].ends_with("0311111111"));
  const settings::IniFile ini(folders.Settings());
  EXPECT_EQ(ini.ReadInteger("POS", "W", -1), 418);
}

}  // namespace
