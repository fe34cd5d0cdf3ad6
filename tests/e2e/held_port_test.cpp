// The built logger started on a UDP port that another program holds: the
// start completes (history, start marker, end signals), the user is told
// without anything waiting on a person, and an end signal still saves.

#include "ringdex_process.h"
#include "x_session.h"

#include "ringdex/texts.h"

#include <QUdpSocket>

#include <gtest/gtest.h>

#include <csignal>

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

TEST_P(HeldPort, StartCompletesTheUserIsToldAndAnEndSignalSaves) {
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
  QString told;
  ASSERT_TRUE(WaitUntil([&] {
    told += QString::fromUtf8(process->readAllStandardError());
    return told.contains(problem + ".") || process->state() != QProcess::Running;
  })) << told.toStdString();
  EXPECT_EQ(process->state(), QProcess::Running);

  if (GetParam().x_display) {
    // A box that waits for nobody, and the lasting sign in the title of the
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

}  // namespace
