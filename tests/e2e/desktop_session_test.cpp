// The built logger where the desktop session itself changes under it: a
// notification area that comes after the logger started and goes again, and
// the X server that goes away at the end of a session without a session
// manager.

#include "ringdex_process.h"
#include "x_session.h"

#include "common/ini_file.h"
#include "ringdex/texts.h"

#include <gtest/gtest.h>

#include <csignal>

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

TEST(LateTray, ListMovesIntoATrayThatComesAfterTheStartAndBackOutWhenItGoes) {
  SKIP_WITHOUT_DESKTOP(true);
  XSession desktop;  // no notification area yet
  const RingdexFolders folders;
  WriteSettings(folders);
  auto process = folders.StartListening(desktop.Environment());
  std::optional<QString> window;
  ASSERT_TRUE(WaitUntil([&] {
    if (!window) window = desktop.FindWindow("Yobelo");
    return window && desktop.IsViewable(*window);
  })) << process->readAllStandardError().toStdString();
  EXPECT_TRUE(HasTaskbarButton(StateOf(desktop, *window))) << StateOf(desktop, *window).toStdString();

  desktop.StartTray();

  // No taskbar button, the list still shown: as at a start with a tray.
  QString state;
  EXPECT_TRUE(WaitUntil([&] {
    const auto id = desktop.FindWindow("Yobelo");
    state = id ? StateOf(desktop, *id) : QString();
    return id && desktop.IsViewable(*id) && !HasTaskbarButton(state);
  }, 10000)) << state.toStdString();

  // The list put away goes into the tray now: withdrawn, not minimised.
  window = desktop.FindWindow("Yobelo");
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(desktop.RequestClose(*window));
  ASSERT_TRUE(WaitUntil([&] { return !desktop.IsViewable(*window); }));
  EXPECT_FALSE(StateOf(desktop, *window).contains("Iconic")) << StateOf(desktop, *window).toStdString();

  desktop.StopTray();

  // Back to a taskbar button, minimised.
  EXPECT_TRUE(WaitUntil([&] {
    const auto id = desktop.FindWindow("Yobelo");
    state = id ? StateOf(desktop, *id) : QString();
    return state.contains("Iconic") && HasTaskbarButton(state);
  }, 10000)) << state.toStdString();
  EXPECT_EQ(process->state(), QProcess::Running);

  ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
  ASSERT_TRUE(process->waitForFinished(20000));
  EXPECT_EQ(process->exitCode(), 0);
}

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
