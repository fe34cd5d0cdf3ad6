// The built logger with a history that is slow to show or to load: a file
// without line breaks (one line of megabytes, which the list shows cut) and
// a long history of calls. The start completes, an end signal that comes
// while the history loads is acted on once the window exists, with the
// usual save, and the file comes back byte for byte.

#include "ringdex_process.h"

#include "common/ini_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

using e2e::RingdexFolders;
using e2e::UdpPortBound;
using e2e::WaitUntil;

namespace {

// Whether the process has a handler of its own for `signal_number` (the
// mask of caught signals in /proc/PID/status).
bool Catches(qint64 pid, int signal_number) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("SigCgt:")) continue;
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    return (caught >> (signal_number - 1)) & 1U;
  }
  return false;
}

struct SlowHistory {
  const char* name;
  std::function<std::string()> make;
};

void PrintTo(const SlowHistory& c, std::ostream* os) { *os << c.name; }

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + piece.size());
  while (text.size() < bytes) text += piece;
  return text;
}

class SlowStart : public ::testing::TestWithParam<SlowHistory> {};

// The port opens just before the history is loaded: the end signal is sent
// then. Without start and stop markers (the debug flag) the saved list is
// the file as it was.
TEST_P(SlowStart, EndSignalDuringTheStartSavesTheHistoryByteForByte) {
  const RingdexFolders folders;
  testing_support::WriteBytes(folders.Settings(), "[SYSTEM]\r\nSERVERPORT=" + std::to_string(folders.Port()) +
                                                      "\r\n[DEBUG]\r\nFLAG=1\r\n");
  const std::string history = GetParam().make();
  testing_support::WriteBytes(folders.History(), history);

  const auto started = std::chrono::steady_clock::now();
  auto process = folders.Start();
  ASSERT_TRUE(WaitUntil([&] { return UdpPortBound(folders.Port()) || process->state() != QProcess::Running; }))
      << process->readAllStandardError().toStdString();
  ASSERT_EQ(process->state(), QProcess::Running) << process->readAllStandardError().toStdString();
  EXPECT_TRUE(Catches(process->processId(), SIGTERM)) << "SIGTERM is not caught yet while the history loads";
  ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
  ASSERT_TRUE(process->waitForFinished(30000)) << "the start did not complete";
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::cout << "Start, end signal and save with " << GetParam().name << " (" << history.size()
            << " bytes): " << took.count() << " ms" << std::endl;

  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
  EXPECT_TRUE(testing_support::ReadBytes(folders.History()) == history) << "the history did not come back as it was";
  const settings::IniFile ini(folders.Settings());
  EXPECT_EQ(ini.ReadInteger("POS", "H", -1), 180) << "ringdex.ini was not written at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Histories, SlowStart,
    ::testing::Values(
        // Any bytes but the line breaks, as a file that is no history at all
        // has them: CP932 characters and bytes that are none.
        SlowHistory{"ALineOf3MiBWithoutBreaks",
                    [] {
                      std::string bytes(std::size_t{3} << 20, '\0');
                      std::uint32_t state = 12345;
                      for (char& byte : bytes) {
                        state = state * 1103515245 + 12345;
                        byte = static_cast<char>(state >> 24);
                        if (byte == '\r' || byte == '\n') byte = ' ';
                      }
                      return bytes;
                    }},
        SlowHistory{"40MiBOfCalls",
                    [] {
                      return Repeated(testing_support::Sjis("2024/06/10 14:03:27 山田商店 03-1234-5678\r\n"),
                                      std::size_t{40} << 20);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
