#pragma once

// A running main window in temporary folders: the program folder with its
// ringdex.ini, and the current folder with the data files and history.txt.
// Every message box is answered and recorded; datagrams go over loopback.

#include "platform/forms/memo.h"
#include "platform/forms/menu.h"
#include "platform/forms/message_box.h"
#include "platform/forms/tray_icon.h"
#include "platform/forms/udp_receiver.h"
#include "ringdex/Unit1.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace logger_testing {

using testing_support::FreeUdpPort;
using testing_support::WaitUntil;

// Sends one datagram over loopback from `from` (a loopback address).
void SendDatagram(int port, std::string_view bytes, const char* from = "127.0.0.1");

// The router's call message for `number` with the default detect phrase.
std::string CallDatagram(std::string_view number);

// Lines of history.txt as written (split at CR LF).
std::vector<std::string> HistoryLines(const std::filesystem::path& file);

class LoggerTest : public ::testing::Test {
 protected:
  LoggerTest();
  ~LoggerTest() override;

  // ringdex.ini in the program folder: SERVERPORT (a free port) and
  // `more_ini` (CP932, CR LF lines) after it.
  void WriteSettings(std::string_view more_ini = "");
  std::filesystem::path SettingsPath() const { return program_dir_ / "ringdex.ini"; }
  std::string SettingsText() const;

  TForm1& StartLogger();
  // Sends a call and waits until the list has taken one more line.
  void ReceiveCall(std::string_view number);
  // The lines of the call list, newest first.
  std::vector<std::string> ListLines() const;
  // Waits until history.txt holds the call list's lines: the writer thread
  // writes them a few milliseconds after the handler has returned.
  void WaitUntilHistoryHoldsTheList();

  // Called while a message box would be open (after it was recorded).
  std::function<void(const message_box::Shown&)> while_box_open_;
  // The answer to every question box: はい when true.
  bool answer_yes_ = false;
  std::vector<message_box::Shown> boxes_;
  int end_requests_ = 0;

  testing_support::TempDir program_dir_;
  testing_support::TempDir work_dir_;
  testing_support::CurrentDirGuard current_dir_{work_dir_.path()};
  int port_ = FreeUdpPort();
  std::unique_ptr<TForm1> form_;
};

// A logger that has taken one call, written to history.txt, with a window
// position and the per-call refresh on in its settings.
class OrderlyEnd : public LoggerTest {
 protected:
  TForm1& StartWithOneCall();
  std::string HistoryFile() const { return (work_dir_ / "history.txt").string(); }
};

}  // namespace logger_testing
