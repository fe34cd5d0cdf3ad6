// The built logger started on a UDP port that another program holds: the
// start completes (history, start marker, end signals), the user is shown
// the problem without anything waiting on a person, and an end signal still saves.

#include "ringdex_process.h"
#include "x_session.h"

#include "ringdex/texts.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

using e2e::FileLines;
using e2e::RingdexFolders;
using e2e::WaitUntil;
using e2e::XSession;

namespace {

struct DisplayCase {
  const char* name;
  bool x_display;  // false: the offscreen platform
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class HeldPort : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(HeldPort, StartCompletesTheUserIsShownAndAnEndSignalSaves) {
  if (const std::string missing = XSession::MissingPrograms();
      GetParam().x_display && !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  std::unique_ptr<XSession> desktop;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  if (GetParam().x_display) {
    desktop = std::make_unique<XSession>();
    environment = desktop->Environment();
  }
  const RingdexFolders folders;
  testing_support::WriteBytes(folders.History(), "older line\r\n");
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, static_cast<quint16>(folders.Port()),
                          QAbstractSocket::DontShareAddress));
  const QString problem =
      QStringLiteral("UDPポート %1 を開けません: 他のプログラムが使用中です").arg(folders.Port());

  auto process = folders.Start(environment);
  QString reported;
  ASSERT_TRUE(WaitUntil([&] {
    reported += QString::fromUtf8(process->readAllStandardError());
    return reported.contains(problem + ".") || process->state() != QProcess::Running;
  })) << reported.toStdString();
  EXPECT_EQ(process->state(), QProcess::Running);

  if (GetParam().x_display) {
    // A box that waits for nobody, and the lasting status in the title of the
    // window (this desktop has no notification area).
    EXPECT_TRUE(WaitUntil([&] { return desktop->FindWindow("Yobelo - " + problem).has_value(); }));
    EXPECT_TRUE(WaitUntil([&] {
      const auto boxes = desktop->Run("xdotool", {"search", "--onlyvisible", "--name", "^Yobelo$"});
      return boxes && !boxes->trimmed().isEmpty();
    }));
  }

  // The box is still open: the end signal saves all the same.
  ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
  ASSERT_TRUE(process->waitForFinished(20000));
  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 0);
  const std::vector<std::string> history = FileLines(folders.History());
  ASSERT_EQ(history.size(), 3u);
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker));
  EXPECT_TRUE(history[1].ends_with(texts::kStartMarker));
  EXPECT_EQ(history[2], "older line");
}

INSTANTIATE_TEST_SUITE_P(Platforms, HeldPort,
                         ::testing::Values(DisplayCase{"Offscreen", false},
                                           DisplayCase{"XDisplayWithOpenbox", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A syslog daemon as rsyslogd holds the port: one socket on 0.0.0.0 and one
// on [::] (IPv6 only), both with SO_REUSEADDR.
class SyslogDaemonSockets {
 public:
  explicit SyslogDaemonSockets(int port) {
    ipv4_ = std::make_unique<QUdpSocket>();
    ipv6_ = std::make_unique<QUdpSocket>();
    // ShareAddress is SO_REUSEADDR on Linux; AnyIPv6 binds with IPV6_V6ONLY.
    bound_ = ipv6_->bind(QHostAddress::AnyIPv6, static_cast<quint16>(port), QAbstractSocket::ShareAddress) &&
             ipv4_->bind(QHostAddress::AnyIPv4, static_cast<quint16>(port), QAbstractSocket::ShareAddress);
  }
  bool Bound() const { return bound_; }
  // The daemon stops.
  void Close() {
    ipv4_.reset();
    ipv6_.reset();
  }

 private:
  std::unique_ptr<QUdpSocket> ipv4_;
  std::unique_ptr<QUdpSocket> ipv6_;
  bool bound_ = false;
};

struct FreedPortCase {
  const char* name;
  bool x_display;  // false: the offscreen platform
  bool tray_later;  // a notification area comes while the port is held
};

void PrintTo(const FreedPortCase& c, std::ostream* os) { *os << c.name; }

class FreedPort : public ::testing::TestWithParam<FreedPortCase> {};

// The daemon stops: within a few retries the logger holds the port, the
// problem text leaves the title (and the tray tip), and a call is recorded.
TEST_P(FreedPort, LoggerTakesThePortOnceTheDaemonStopsAndRecordsACall) {
  const FreedPortCase& c = GetParam();
  if (const std::string missing = XSession::MissingPrograms(c.tray_later); c.x_display && !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  std::unique_ptr<XSession> desktop;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  if (c.x_display) {
    desktop = std::make_unique<XSession>();
    environment = desktop->Environment();
  }
  const RingdexFolders folders;
  SyslogDaemonSockets daemon(folders.Port());
  ASSERT_TRUE(daemon.Bound());
  const QString problem =
      QStringLiteral("UDPポート %1 を開けません: 他のプログラムが使用中です").arg(folders.Port());

  auto process = folders.Start(environment);
  const auto end = qScopeGuard([&] {
    process->kill();
    process->waitForFinished(10000);
  });
  QString reported;
  ASSERT_TRUE(WaitUntil([&] {
    reported += QString::fromUtf8(process->readAllStandardError());
    return reported.contains(problem + ".") || process->state() != QProcess::Running;
  })) << reported.toStdString();
  ASSERT_EQ(process->state(), QProcess::Running);
  std::optional<QString> window;
  if (c.x_display) {
    ASSERT_TRUE(WaitUntil([&] { return (window = desktop->FindWindow("Yobelo - " + problem)).has_value(); }));
  }
  if (c.tray_later) {
    desktop->StartTray();
    // The window moves into the tray: its taskbar button goes.
    ASSERT_TRUE(WaitUntil([&] {
      const auto state = desktop->Run("xprop", {"-id", *window, "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE"});
      return state && (state->contains("SKIP_TASKBAR") || state->contains("UTILITY"));
    }, 10000));
  }

  daemon.Close();
  ASSERT_TRUE(WaitUntil([&] { return e2e::UdpPortBound(folders.Port()); }, 15000))
      << "the logger did not take the freed port";
  folders.SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0311111111") == 1; }))
      << process->readAllStandardError().toStdString();
  if (c.x_display) {
    // No window of the program keeps the problem in its title, framed or
    // in the tray: it went when the port opened, before the call came.
    const auto titled = [&] {
      const auto ids = desktop->Run("xdotool", {"search", "--name", QRegularExpression::escape(problem)});
      return ids && !ids->trimmed().isEmpty();
    };
    EXPECT_TRUE(WaitUntil([&] { return !titled(); }, 2000))
        << desktop->Run("xdotool", {"search", "--name", "Yobelo", "getwindowname", "%@"}).value_or("").toStdString();
  }

  ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
  ASSERT_TRUE(process->waitForFinished(20000));
  EXPECT_EQ(process->exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Platforms, FreedPort,
                         ::testing::Values(FreedPortCase{"Offscreen", false, false},
                                           FreedPortCase{"XDisplayWithOpenbox", true, false},
                                           FreedPortCase{"XDisplayTrayComesLater", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
