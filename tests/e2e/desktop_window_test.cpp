// The built programs on a real X desktop (Xvfb with the openbox window
// manager, which draws a frame): the logger's window keeps its outer bounds
// across restarts, a close request from the window manager puts the list away
// instead of ending the run, and the editor opens centred by its frame.

#include "ringdex_process.h"
#include "x_session.h"

#include "common/ini_file.h"
#include "ringdex/texts.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <csignal>

using e2e::FileLines;
using e2e::RingdexFolders;
using e2e::WaitUntil;
using e2e::XSession;

// gtest shows rectangles as x,y wxh.
void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper and the test would run on. It belongs before the XSession
// is made, which needs the programs it looks for.
#define SKIP_WITHOUT_DESKTOP(with_tray)                                         \
  if (const std::string missing = XSession::MissingPrograms(with_tray);         \
      !missing.empty()) {                                                       \
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)"; \
  }

// PrintToString finds the PrintTo for QRect above by argument-dependent lookup. That works because
// the overload stands in the global namespace, where QRect itself lives, and not in this unnamed
// one.
std::string Text(const QRect& r) { return testing::PrintToString(r); }

// Writes the whole settings file, so the port has to go in along with the bounds. A rectangle
// QRect(150, 100, 520, 260) becomes T=100, L=150, H=260, W=520.
void WriteSettings(const RingdexFolders& folders, const QRect& outer) {
  testing_support::WriteBytes(
      folders.Settings(), "[SYSTEM]\r\nSERVERPORT=" + std::to_string(folders.Port()) +
                              "\r\n[POS]\r\nT=" + std::to_string(outer.top()) +
                              "\r\nL=" + std::to_string(outer.left()) +
                              "\r\nH=" + std::to_string(outer.height()) +
                              "\r\nW=" + std::to_string(outer.width()) + "\r\n");
}

// A key that is not in the file reads as -1. No case here uses a negative bound, so a missing key
// fails the comparison and does not pass by chance.
QRect StoredBounds(const RingdexFolders& folders) {
  const settings::IniFile ini(folders.Settings());
  return QRect(ini.ReadInteger("POS", "L", -1), ini.ReadInteger("POS", "T", -1),
               ini.ReadInteger("POS", "W", -1), ini.ReadInteger("POS", "H", -1));
}

// Ends the logger the way a desktop's log-out or a service manager does.
void EndWithSigterm(QProcess& process) {
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  // An ASSERT in a helper ends only the helper; the calling test goes on with its next line.
  ASSERT_TRUE(process.waitForFinished(20000));
  // Qt reports a process killed by a signal as CrashExit. NormalExit with code 0 therefore shows
  // that the logger caught SIGTERM and left by its own way out.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
}

// The name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores.
struct BoundsCase {
  const char* name;
  QRect outer;  // left, top, width, height
};

// Without this, gtest would show the parameter as the raw bytes of the struct.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class WindowBoundsUnderOpenbox : public ::testing::TestWithParam<BoundsCase> {};

// The settings are written once, before the loop, so the second and third starts read what the run
// before them saved. An error of one frame edge would add up: with a title bar 20 pixels high, a
// top of 100 would come back as 120, then 140.
TEST_P(WindowBoundsUnderOpenbox, OuterBoundsStayPutOverThreeRestarts) {
  SKIP_WITHOUT_DESKTOP(false);
  const XSession desktop;
  const RingdexFolders folders;
  const QRect outer = GetParam().outer;
  WriteSettings(folders, outer);

  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    auto process = folders.StartListening(desktop.Environment());
    std::optional<QString> window;
    std::optional<QRect> shown;
    // The frame stands where POS says once the window manager has reported its size.
    const bool placed = WaitUntil([&] {
      // The window is looked up until it is found and its id is then kept, but its bounds are read
      // again on each poll, since the frame can arrive or move later. An empty optional never
      // equals the expected rectangle, so a window not yet there just means another round.
      if (!window) window = desktop.FindWindow("Yobelo");
      if (window) shown = desktop.OuterBounds(*window);
      return shown == outer;
    });
    // EXPECT and not ASSERT: a misplaced frame still lets the logger be ended properly and its
    // saved bounds be compared.
    EXPECT_TRUE(placed) << "frame at " << (shown ? Text(*shown) : "nowhere") << ", POS "
                        << Text(outer) << "; "
                        << process->readAllStandardError().toStdString();
    EndWithSigterm(*process);
    EXPECT_EQ(StoredBounds(folders), outer);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, WindowBoundsUnderOpenbox,
    ::testing::Values(BoundsCase{"EditorsResetShowsTheWholeTitleBar", QRect(0, 0, 400, 200)},
                      BoundsCase{"StoredPosition", QRect(150, 100, 520, 260)}),
    [](const auto& info) { return std::string(info.param.name); });

// with_tray decides both which programs must be installed and whether the desktop is started with
// a tray.
struct CloseCase {
  const char* name;
  bool with_tray;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseRequestUnderOpenbox : public ::testing::TestWithParam<CloseCase> {};

// One call is sent while the list is shown and one after it was put away, so the history can prove
// that the same run recorded both.
TEST_P(CloseRequestUnderOpenbox, PutsTheListAwayAndTheRunGoesOnUntilAnOrderlyEnd) {
  SKIP_WITHOUT_DESKTOP(GetParam().with_tray);
  const XSession desktop(GetParam().with_tray);
  const RingdexFolders folders;
  const QRect outer(40, 30, 480, 240);
  WriteSettings(folders, outer);
  auto process = folders.StartListening(desktop.Environment());
  std::optional<QString> window;
  // Waits for the final bounds and not just for the window, because the bounds saved at the end
  // are compared with the same rectangle.
  ASSERT_TRUE(WaitUntil([&] {
    if (!window) window = desktop.FindWindow("Yobelo");
    return window && desktop.OuterBounds(*window) == outer;
  })) << process->readAllStandardError().toStdString();
  folders.SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0311111111") == 1; }));

  ASSERT_TRUE(desktop.RequestClose(*window));

  // Hidden in the tray, or minimised to its taskbar button without one.
  EXPECT_TRUE(WaitUntil([&] { return !desktop.IsViewable(*window); }));
  EXPECT_EQ(process->state(), QProcess::Running);
  const auto state = desktop.Run("xprop", {"-id", *window, "WM_STATE", "_NET_WM_STATE"});
  ASSERT_TRUE(state.has_value());
  if (GetParam().with_tray) {
    // Withdrawn: the window manager forgets it until the tray icon shows it.
    EXPECT_FALSE(state->contains("Iconic")) << state->toStdString();
  } else {
    EXPECT_TRUE(state->contains("Iconic")) << state->toStdString();
    EXPECT_TRUE(state->contains("_NET_WM_STATE_HIDDEN")) << state->toStdString();
    EXPECT_FALSE(state->contains("_NET_WM_STATE_SKIP_TASKBAR")) << state->toStdString();
  }
  // Calls are still recorded while the list is away.
  folders.SendCall("0322222222");
  EXPECT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0322222222") == 1; }));

  EndWithSigterm(*process);
  const std::vector<std::string> history = FileLines(folders.History());
  // Newest first: the stop marker, the call from 0322222222, the call from 0311111111 and the
  // start marker. A restart in between would have added further markers.
  ASSERT_EQ(history.size(), 4u);
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker));
  // The run ends with the list still hidden or minimised, so what is saved must be the bounds it
  // had when shown.
  EXPECT_EQ(StoredBounds(folders), outer);
}

INSTANTIATE_TEST_SUITE_P(Desktops, CloseRequestUnderOpenbox,
                         ::testing::Values(CloseCase{"WithoutNotificationArea", false},
                                           CloseCase{"WithTrayer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The order matters: the list has to be hidden in the tray before the tray is stopped, or there
// would be nothing to bring back.
TEST(TrayUnderOpenbox, ListPutAwayInATrayThatGoesAwayComesBackAsATaskbarButton) {
  SKIP_WITHOUT_DESKTOP(true);
  XSession desktop(/*with_tray=*/true);
  const RingdexFolders folders;
  const QRect outer(40, 30, 480, 240);
  WriteSettings(folders, outer);
  auto process = folders.StartListening(desktop.Environment());
  std::optional<QString> window;
  ASSERT_TRUE(WaitUntil([&] {
    if (!window) window = desktop.FindWindow("Yobelo");
    return window && desktop.OuterBounds(*window) == outer;
  }));
  ASSERT_TRUE(desktop.RequestClose(*window));
  ASSERT_TRUE(WaitUntil([&] { return !desktop.IsViewable(*window); }));

  desktop.StopTray();

  // Minimised with a taskbar button: the window manager knows it again.
  QString state;
  // The window is searched for anew on each poll, so the check does not hang on the id found
  // earlier. While there is no window, or xprop gives nothing, the state is empty and the wait
  // goes on; the last text read is kept for the failure message.
  EXPECT_TRUE(WaitUntil([&] {
    const auto id = desktop.FindWindow("Yobelo");
    const auto text = id ? desktop.Run("xprop", {"-id", *id, "WM_STATE", "_NET_WM_STATE"}) : std::nullopt;
    state = text.value_or("");
    return state.contains("Iconic");
  })) << state.toStdString();
  EXPECT_FALSE(state.contains("_NET_WM_STATE_SKIP_TASKBAR")) << state.toStdString();
  EXPECT_EQ(process->state(), QProcess::Running);

  EndWithSigterm(*process);
  EXPECT_EQ(StoredBounds(folders), outer);
}

TEST(EditorUnderOpenbox, OpensWithItsFrameCentredOnTheScreen) {
  SKIP_WITHOUT_DESKTOP(false);
  const XSession desktop;
  testing_support::TempDir program;
  std::filesystem::copy_file(RINGCFG_BINARY, program / "ringcfg");
  e2e::OwnedProcess editor;
  editor.setProcessEnvironment(desktop.Environment());
  editor.start(QString::fromStdString((program / "ringcfg").string()), {});
  ASSERT_TRUE(editor.waitForStarted());

  std::optional<QString> window;
  std::optional<QRect> shown;
  const bool centred = WaitUntil([&] {
    if (!window) window = desktop.FindWindow("Yobelo設定プログラム");
    if (window) shown = desktop.OuterBounds(*window);
    // 1024 x 768: the centre of the frame within a pixel of 512, 384.
    return shown && (shown->center() - QPoint(511, 383)).manhattanLength() <= 2 &&
           shown->height() > 463;
  });
  EXPECT_TRUE(centred) << "frame at " << (shown ? Text(*shown) : "nowhere");
  editor.terminate();
  editor.waitForFinished();
}

// The settings dialog has a fixed size: its frame offers no minimise and no
// maximise, as openbox reports in the actions it allows the window (it draws
// a button for each action it allows, and the maximise button beside an
// iconify button even when it does not allow maximising).
TEST(EditorUnderOpenbox, FrameAllowsClosingAndMovingButNoMinimiseOrMaximise) {
  SKIP_WITHOUT_DESKTOP(false);
  const XSession desktop;
  testing_support::TempDir program;
  std::filesystem::copy_file(RINGCFG_BINARY, program / "ringcfg");
  QProcess editor;
  editor.setProcessEnvironment(desktop.Environment());
  editor.start(QString::fromStdString((program / "ringcfg").string()), {});
  ASSERT_TRUE(editor.waitForStarted());

  std::optional<QString> window;
  ASSERT_TRUE(WaitUntil([&] {
    if (!window) window = desktop.FindWindow("Yobelo設定プログラム");
    return window && desktop.IsViewable(*window);
  }));
  const QString actions = desktop.Run("xprop", {"-id", *window, "_NET_WM_ALLOWED_ACTIONS"}).value_or("");
  const QString size_hints = desktop.Run("xprop", {"-id", *window, "WM_NORMAL_HINTS"}).value_or("");
  editor.terminate();
  if (!editor.waitForFinished()) editor.kill();

  EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.toStdString();
  EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MOVE")) << actions.toStdString();
  for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                             "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_FALSE(actions.contains(action)) << actions.toStdString();
  }
  EXPECT_TRUE(size_hints.contains("minimum size: 560 by 463")) << size_hints.toStdString();
  EXPECT_TRUE(size_hints.contains("maximum size: 560 by 463")) << size_hints.toStdString();
}

}  // namespace
