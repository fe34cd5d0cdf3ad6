// The built ringdex as a user's desktop runs it: calls survive a kill, the
// ways Linux asks a program to end save everything, and a second instance
// leaves the first alone.

#include "ringdex_process.h"

#include "common/ini_file.h"
#include "ringdex/texts.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using e2e::FileLines;
using e2e::RingdexFolders;
using e2e::WaitUntil;

namespace {

const std::vector<std::string> kNumbers = {"0311111111", "0322222222", "09033334444/1",
                                           "0120555666", "0677778888"};

// What the number looks like at the end of its call line.
std::string Shown(const std::string& number) {
  if (number == "09033334444/1") return "090-3333-4444";
  if (number == "0120555666") return "0120-555-666";
  return number;
}

TEST(RingdexProgram, KilledWithSigkillKeepsEveryCallInTheHistory) {
  const RingdexFolders folders;
  auto process = folders.StartListening();

  for (const std::string& number : kNumbers) folders.SendCall(number);
  // The logger writes the history on a thread of its own, a few milliseconds
  // after each call is shown: kill it once every call has reached the file.
  ASSERT_TRUE(WaitUntil([&] {
    return std::all_of(kNumbers.begin(), kNumbers.end(), [&](const std::string& number) {
      return folders.CallsInHistory(Shown(number)) == 1;
    });
  })) << process->readAllStandardError().toStdString();

  process->kill();
  ASSERT_TRUE(process->waitForFinished());
  EXPECT_EQ(process->exitStatus(), QProcess::CrashExit);

  const std::vector<std::string> history = FileLines(folders.History());
  ASSERT_EQ(history.size(), kNumbers.size() + 1);
  for (std::size_t i = 0; i < kNumbers.size(); ++i) {
    EXPECT_TRUE(history[i].ends_with(Shown(kNumbers[kNumbers.size() - 1 - i]))) << history[i];
  }
  EXPECT_TRUE(history.back().ends_with(texts::kStartMarker));
  EXPECT_TRUE(testing_support::ReadBytes(folders.History()).ends_with("\r\n"));
}

struct EndSignal {
  const char* name;
  int number;
};

void PrintTo(const EndSignal& s, std::ostream* os) { *os << s.name; }

class EndedBySignal : public ::testing::TestWithParam<EndSignal> {};

TEST_P(EndedBySignal, SavesTheStopMarkerAndTheSettingsAndEndsWithCodeZero) {
  const RingdexFolders folders;
  auto process = folders.StartListening();
  folders.SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0311111111") == 1; }));

  ::kill(static_cast<pid_t>(process->processId()), GetParam().number);
  ASSERT_TRUE(process->waitForFinished());

  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 0);
  const std::vector<std::string> history = FileLines(folders.History());
  ASSERT_EQ(history.size(), 3u);
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker));
  EXPECT_TRUE(history[1].ends_with("0311111111"));
  EXPECT_TRUE(history[2].ends_with(texts::kStartMarker));
  const settings::IniFile ini(folders.Settings());
  EXPECT_EQ(ini.ReadInteger("POS", "T", -1), 0);
  EXPECT_EQ(ini.ReadInteger("POS", "L", -1), 0);
  EXPECT_EQ(ini.ReadInteger("POS", "H", -1), 180);
  EXPECT_EQ(ini.ReadInteger("POS", "W", -1), 418);
  EXPECT_EQ(ini.ReadInteger("DIC", "AUTOCPY", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         ::testing::Values(EndSignal{"Sigterm", SIGTERM},
                                           EndSignal{"Sighup", SIGHUP},
                                           EndSignal{"Sigint", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal is not a request that can be refused: with neither the working
// folder nor history.txt writable the save fails, which is reported on standard
// error, and the program ends all the same with a nonzero exit code.
TEST_P(EndedBySignal, WhoseSaveFailsReportsItAndEndsWithANonzeroCode) {
  const RingdexFolders folders;
  auto process = folders.StartListening();
  folders.SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0311111111") == 1; }));
  const std::string history_before = testing_support::ReadBytes(folders.History());
  testing_support::MakeFolderAndItsFilesReadOnly(folders.Work());

  ::kill(static_cast<pid_t>(process->processId()), GetParam().number);
  const bool finished = process->waitForFinished(10000);
  testing_support::MakeFolderAndItsFilesWritable(folders.Work());
  ASSERT_TRUE(finished) << "the logger refused to end";

  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 1);
  // The folder refuses by its immutable flag for root, by its mode for a user.
  const std::string report = "ファイル history.txt を作成できません (アクセスが拒否されました).";
  EXPECT_NE(process->readAllStandardError().toStdString().find(report), std::string::npos);
  EXPECT_EQ(testing_support::ReadBytes(folders.History()), history_before);
  // In the log beside ringdex.ini too, where it can be looked up afterwards.
  const std::string log = testing_support::ReadBytes(folders.Log());
  EXPECT_NE(log.find(" ERROR ringdex: " + report + "\n"), std::string::npos) << log;
}

TEST(RingdexProgram, SecondInstanceEndsWithCode255AndLeavesTheFirstUntouched) {
  const RingdexFolders folders;
  auto first = folders.StartListening();
  folders.SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0311111111") == 1; }));
  const std::string history_before = testing_support::ReadBytes(folders.History());
  const std::string settings_before = testing_support::ReadBytes(folders.Settings());

  auto second = folders.Start();
  ASSERT_TRUE(second->waitForFinished());

  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 255);
  EXPECT_NE(second->readAllStandardError().toStdString().find(
                "２つ起動するのは勘弁してください mOm"),
            std::string::npos);
  EXPECT_NE(testing_support::ReadBytes(folders.Log()).find(" NOTE ringdex: 確認: ２つ起動するのは勘弁してください mOm"),
            std::string::npos);
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(testing_support::ReadBytes(folders.History()), history_before);
  EXPECT_EQ(testing_support::ReadBytes(folders.Settings()), settings_before);

  // The first still records calls.
  folders.SendCall("0322222222");
  EXPECT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0322222222") == 1; }));
  first->terminate();
  EXPECT_TRUE(first->waitForFinished());
}

// A router with a Hikari Denwa (SIP) line, with its phrase typed in ringcfg
// ("その他"): the caller is the address's user part, named from the phone
// book and hyphenated; a withheld SIP caller shows as withheld.
TEST(RingdexProgram, SipRouterCallLinesAreNamedAndHyphenated) {
  const RingdexFolders folders;
  testing_support::WriteBytes(folders.Settings(), "[SYSTEM]\r\nSERVERPORT=" + std::to_string(folders.Port()) +
                                                      "\r\nDETECT=SIP Call from\r\n");
  testing_support::WriteBytes(folders.Work() / "teldic.txt", testing_support::Sjis("09012345678,山田商店\r\n"));
  auto process = folders.StartListening();
  const auto send = [&](const std::string& datagram) {
    QUdpSocket sender;
    sender.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()), QHostAddress(QHostAddress::LocalHost),
                         static_cast<quint16>(folders.Port()));
  };

  send("<190>Jan  3 12:00:00 192.168.0.1 [SIP] SIP Call from [sip:09012345678@192.168.0.1] to "
       "[sip:10@192.168.0.1].");
  ASSERT_TRUE(WaitUntil([&] { return FileLines(folders.History()).size() == 2; }))
      << process->readAllStandardError().toStdString();
  send("<190>Jan  3 12:00:05 192.168.0.1 [SIP] SIP Call from [sip:anonymous@anonymous.invalid] to "
       "[sip:10@192.168.0.1].");
  ASSERT_TRUE(WaitUntil([&] { return FileLines(folders.History()).size() == 3; }));

  const std::vector<std::string> history = FileLines(folders.History());
  EXPECT_TRUE(history[0].ends_with(texts::kWithheld)) << history[0];
  EXPECT_TRUE(history[1].ends_with(testing_support::Sjis(" 山田商店 090-1234-5678"))) << history[1];
  process->terminate();
  EXPECT_TRUE(process->waitForFinished(20000));
}

}  // namespace
