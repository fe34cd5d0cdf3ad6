// ringdex.exe under Wine as the office runs it: a datagram over loopback
// becomes its call line in history.txt, byte for byte as on Linux; a second
// instance shows its box and ends; the tray menu's "プログラム終了" and the
// end of the Windows session save the stop marker and ringdex.ini, also with
// the About box open, and a session end whose save fails is refused while
// the logger goes on; an exit whose save fails asks, the second time,
// whether to end without saving.

// Before windows.h, which wine_program.h brings.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "wine_program.h"

#include "ringdex/texts.h"
#include "support/held_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <ctime>
#include <functional>
#include <string>

using testing_support::ReadBytes;
using testing_support::Sjis;
using namespace wine_e2e;

namespace {

constexpr UINT kTrayIconMessage = WM_USER + 1;
constexpr WPARAM kTrayIconId = 100;

// ringdex.ini after an orderly end that started from "SERVERPORT=<port>":
// the bounds of the window and the per-call option, written in that order.
std::string SettingsAfterTheEnd(int port, const RECT& bounds) {
  return "[SYSTEM]\r\nSERVERPORT=" + std::to_string(port) + "\r\n[POS]\r\nT=" + std::to_string(bounds.top) +
         "\r\nL=" + std::to_string(bounds.left) + "\r\nH=" + std::to_string(bounds.bottom - bounds.top) +
         "\r\nW=" + std::to_string(bounds.right - bounds.left) + "\r\n[DIC]\r\nAUTOCPY=0\r\n";
}

RECT BoundsOf(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  return bounds;
}

bool HistoryHasLines(const LoggerFolders& folders, std::size_t count) {
  return FileLines(folders.History()).size() == count;
}

// A right click on the tray icon, as the shell reports it to the window;
// then the keys a user presses in the menu that opens, down to
// "プログラム終了". True once `done` holds (the logger ended, or showed a box).
bool ChooseEndFromTheTrayMenu(HWND window, DWORD logger, const std::function<bool()>& done) {
  // A menu that has only just opened may close again as the window manager
  // moves the focus (seen under load): the user opens it once more.
  for (int attempt = 0; attempt < 3; ++attempt) {
    PostMessageW(window, kTrayIconMessage, kTrayIconId, WM_RBUTTONDOWN);
    HWND menu_window = WaitForWindow(logger, L"#32768");
    if (!menu_window) return false;
    Sleep(300);
    // "一覧の表示", "受信状況", "着信記録", the separator, "プログラム終了":
    // down to the fifth (the separator is passed over), then Enter. (Wine
    // keeps a menu's items in its own process: another one cannot read them.)
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) {
      PostMessageW(menu_window, WM_KEYDOWN, key, 0);
      Sleep(200);
    }
    if (WaitUntil(done, 10s)) return true;
    if (IsWindow(menu_window)) {
      PostMessageW(menu_window, WM_KEYDOWN, VK_ESCAPE, 0);
      Sleep(300);
    }
  }
  return false;
}

// "情報" > "バージョン情報" on the menu bar, chosen with the keys a user
// presses (the menu key, as F10 or Alt sends it, opens the bar at its first
// item, "<一覧を非表示にする>"); the About box, once it shows. (Wine keeps a
// menu's items in its own process: another one cannot read them.)
HWND OpenTheAboutBox(HWND window, DWORD logger) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    SetForegroundWindow(window);
    PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
    Sleep(300);
    // To "情報", the third item of the bar, then down into it and Enter.
    for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}) {
      PostMessageW(window, WM_KEYDOWN, key, 0);
      Sleep(200);
    }
    if (HWND box = WaitForWindow(logger, L"RingdexForm", L"バージョン情報", 10s)) return box;
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    Sleep(300);
  }
  return nullptr;
}

// Presses a button of a box by its identifier (IDYES, IDNO), as the user does.
void PressButton(const Box& box, int id) { ClickAndGoOn(GetDlgItem(box.hwnd, id)); }

class RingdexUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    folders_ = std::make_unique<LoggerFolders>(RingdexExe());
  }

  // Ends the Windows session while the logger runs: it agrees, saves as at
  // an orderly end (the stop marker on top of a history of one call since
  // `started`, ringdex.ini with the window's `bounds`) and ends with 0.
  void EndTheSessionAndExpectItSaved(const Process& logger, std::time_t started, const RECT& bounds) {
    Process helper(EndSessionHelperExe(), folders_->Work(), std::to_wstring(logger.Id()));
    EXPECT_EQ(helper.WaitForExit(), 1u) << "a window of the logger refused the end of the session";

    const std::optional<DWORD> code = logger.WaitForExit();
    ASSERT_TRUE(code) << "the logger did not end with the session";
    EXPECT_EQ(*code, 0u);
    const std::vector<std::string> lines = FileLines(folders_->History());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(IsStampedLine(lines[0], started, std::time(nullptr), std::string(texts::kStopMarker)));
    EXPECT_EQ(ReadBytes(folders_->Settings()), SettingsAfterTheEnd(folders_->Port(), bounds));
  }

  std::unique_ptr<LoggerFolders> folders_;
};

TEST_F(RingdexUnderWine, CallDatagramsBecomeTheirLinesInTheHistoryByteForByte) {
  const std::time_t started = std::time(nullptr);
  auto logger = folders_->StartListening();
  const std::time_t first_sent = std::time(nullptr);
  folders_->SendCall("09012345678/5");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 2); }));
  folders_->SendCall("???");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 3); }));
  const std::time_t seen = std::time(nullptr);

  // Newest first, every line with its CR LF, in CP932.
  const std::vector<std::string> lines = FileLines(folders_->History());
  EXPECT_TRUE(IsStampedLine(lines[0], first_sent, seen, std::string(texts::kWithheld))) << lines[0];
  EXPECT_TRUE(IsStampedLine(lines[1], first_sent, seen, Sjis("山田商店 090-1234-5678"))) << lines[1];
  EXPECT_TRUE(IsStampedLine(lines[2], started, first_sent, std::string(texts::kStartMarker))) << lines[2];
  EXPECT_TRUE(ReadBytes(folders_->History()).ends_with("\r\n"));
}

// The phone book as Notepad saves it on Windows 10 and 11 (UTF-8), with
// numbers written as Japan writes them: the call lines name the callers in
// CP932.
TEST_F(RingdexUnderWine, APhoneBookInUtf8WithHyphenatedNumbersNamesTheCallers) {
  testing_support::WriteBytes(folders_->Work() / "teldic.txt",
                              "090-1234-5678,鈴木医院\r\n０８０（１２３４）５６７８,大阪支店\r\n");
  const std::time_t started = std::time(nullptr);
  auto logger = folders_->StartListening();
  folders_->SendCall("09012345678/5");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 2); }));
  folders_->SendCall("08012345678");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 3); }));
  const std::time_t seen = std::time(nullptr);

  const std::vector<std::string> lines = FileLines(folders_->History());
  EXPECT_TRUE(IsStampedLine(lines[0], started, seen, Sjis("大阪支店 080-1234-5678"))) << lines[0];
  EXPECT_TRUE(IsStampedLine(lines[1], started, seen, Sjis("鈴木医院 090-1234-5678"))) << lines[1];
}

// The box first, then the end: -1, which Windows keeps as 0xFFFFFFFF and a
// shell that started the program through Wine sees as 255.
TEST_F(RingdexUnderWine, SecondInstanceShowsItsBoxThenEndsWithMinusOneLeavingTheFirstAlone) {
  auto first = folders_->StartListening();
  folders_->SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 2); }));
  const std::string history_before = ReadBytes(folders_->History());
  const std::string settings_before = ReadBytes(folders_->Settings());

  auto second = folders_->Start();
  const std::optional<Box> box = WaitForBox(second->Id());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"確認");
  EXPECT_EQ(box->text, L"２つ起動するのは勘弁してください mOm");
  EXPECT_TRUE(second->Running()) << "the box is answered before the end";
  EXPECT_EQ(WaitForWindow(second->Id(), L"RingdexForm", std::nullopt, 0ms), nullptr);
  PressOk(*box);

  const std::optional<DWORD> code = second->WaitForExit();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0xFFFFFFFFu);
  EXPECT_EQ(*code & 0xFF, 255u);
  EXPECT_TRUE(first->Running());
  EXPECT_EQ(ReadBytes(folders_->History()), history_before);
  EXPECT_EQ(ReadBytes(folders_->Settings()), settings_before);

  // The first still records calls.
  folders_->SendCall("0322222222");
  EXPECT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 3); }));
}

TEST_F(RingdexUnderWine, ExitFromTheTrayMenuSavesTheStopMarkerAndTheSettingsAndEndsWithZero) {
  const std::time_t started = std::time(nullptr);
  auto logger = folders_->StartListening();
  folders_->SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 2); }));
  HWND window = folders_->MainWindow(*logger);
  const RECT bounds = BoundsOf(window);

  ASSERT_TRUE(ChooseEndFromTheTrayMenu(window, logger->Id(), [&] { return !logger->Running(); }))
      << "the logger did not end";
  const std::optional<DWORD> code = logger->WaitForExit();
  ASSERT_TRUE(code);
  const std::time_t ended = std::time(nullptr);
  EXPECT_EQ(*code, 0u);
  const std::vector<std::string> lines = FileLines(folders_->History());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(IsStampedLine(lines[0], started, ended, std::string(texts::kStopMarker))) << lines[0];
  EXPECT_TRUE(lines[1].ends_with("0311111111"));
  EXPECT_EQ(ReadBytes(folders_->Settings()), SettingsAfterTheEnd(folders_->Port(), bounds));
}

// The exit command is no trap: history.txt held by another program, the
// first exit reports the failed save; the next asks whether to end without
// saving; いいえ keeps the logger running, はい ends it.
TEST_F(RingdexUnderWine, ExitThatCannotSaveAsksTheSecondTimeAndEndsOnlyOnYes) {
  testing_support::WriteBytes(folders_->History(), "2005/06/10 14:03:27 0311111111\r\n");
  auto logger = folders_->StartListening();
  HWND window = folders_->MainWindow(*logger);
  testing_support::HeldFile held(folders_->History());
  const auto box_open = [&] { return WaitForWindow(logger->Id(), L"#32770", std::nullopt, 0ms) != nullptr; };

  ASSERT_TRUE(ChooseEndFromTheTrayMenu(window, logger->Id(), box_open));
  std::optional<Box> box = WaitForBox(logger->Id());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, L"ファイル history.txt を作成できません (アクセスが拒否されました).");
  PressOk(*box);
  ASSERT_TRUE(WaitUntil([&] { return !box_open(); }));
  EXPECT_TRUE(logger->Running());

  const std::wstring question = L"ファイル history.txt を作成できません (アクセスが拒否されました).\n保存せずに終了しますか？";
  ASSERT_TRUE(ChooseEndFromTheTrayMenu(window, logger->Id(), box_open));
  box = WaitForBox(logger->Id());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, L"Yobelo");
  EXPECT_EQ(box->text, question);
  PressButton(*box, IDNO);
  ASSERT_TRUE(WaitUntil([&] { return !box_open(); }));
  EXPECT_FALSE(logger->WaitForExit(1s)) << "いいえ ended the logger";

  ASSERT_TRUE(ChooseEndFromTheTrayMenu(window, logger->Id(), box_open));
  box = WaitForBox(logger->Id());
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, question);
  PressButton(*box, IDYES);
  EXPECT_EQ(logger->WaitForExit(), 0u);
  held.Release();
  // Not saved: the file holds what it held before the run.
  EXPECT_EQ(ReadBytes(folders_->History()), "2005/06/10 14:03:27 0311111111\r\n");
}

TEST_F(RingdexUnderWine, EndOfTheSessionSavesAgreesAndEnds) {
  const std::time_t started = std::time(nullptr);
  auto logger = folders_->StartListening();
  folders_->SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 2); }));
  const RECT bounds = BoundsOf(folders_->MainWindow(*logger));
  EndTheSessionAndExpectItSaved(*logger, started, bounds);
}

// The About box, a modal form of its own, lets the session end, and the
// logger's main window saves as at an orderly end and ends the program.
TEST_F(RingdexUnderWine, EndOfTheSessionWithTheAboutBoxOpenSavesAgreesAndEnds) {
  const std::time_t started = std::time(nullptr);
  auto logger = folders_->StartListening();
  folders_->SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 2); }));
  HWND window = folders_->MainWindow(*logger);
  const RECT bounds = BoundsOf(window);
  ASSERT_NE(OpenTheAboutBox(window, logger->Id()), nullptr) << "the About box did not open";
  EndTheSessionAndExpectItSaved(*logger, started, bounds);
}

// Winsock's refusal of access, which a standard user meets under Wine for
// every port below 1024, and Windows gives for a port another program holds
// for itself or one the system keeps: the box names both readings, and the
// logger runs on. Where this user may open such a port there is no refusal
// to see; standard_user_test.sh runs it as a standard user, where it must
// not be skipped.
TEST_F(RingdexUnderWine, PortRefusedWithAccessDeniedIsReportedWithBothReadings) {
  constexpr int kLowPort = 999;
  if (BindError(kLowPort) != WSAEACCES) GTEST_SKIP() << "this user is not refused port 999";
  testing_support::WriteBytes(folders_->Settings(), "[SYSTEM]\r\nSERVERPORT=999\r\n");

  auto logger = folders_->Start();
  const std::optional<Box> box = WaitForBox(logger->Id());
  ASSERT_TRUE(box) << "the refusal was not reported";
  EXPECT_EQ(box->caption, L"Yobelo");
  EXPECT_EQ(box->text, L"UDPポート 999 を開けません: 他のプログラムが使用中か、アクセスが拒否されました.");
  EXPECT_TRUE(logger->Running());
}

// A port held as a syslog daemon holds it (rsyslogd: one socket on 0.0.0.0
// and one on [::] for IPv6 alone, both with SO_REUSEADDR): the logger reports
// it, tries again, takes the port once the daemon has stopped, and records
// the next call.
TEST_F(RingdexUnderWine, PortHeldByASyslogDaemonIsTakenOnceItStopsAndTheNextCallIsRecorded) {
  const int port = folders_->Port();
  const BOOL yes = TRUE;
  SOCKET ipv4 = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  ASSERT_NE(ipv4, INVALID_SOCKET);
  setsockopt(ipv4, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
  sockaddr_in any4{};
  any4.sin_family = AF_INET;
  any4.sin_port = htons(static_cast<u_short>(port));
  ASSERT_EQ(bind(ipv4, reinterpret_cast<sockaddr*>(&any4), sizeof any4), 0) << WSAGetLastError();
  SOCKET ipv6 = socket(AF_INET6, SOCK_DGRAM, IPPROTO_UDP);
  if (ipv6 != INVALID_SOCKET) {
    setsockopt(ipv6, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&yes), sizeof yes);
    setsockopt(ipv6, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
    sockaddr_in6 any6{};
    any6.sin6_family = AF_INET6;
    any6.sin6_port = htons(static_cast<u_short>(port));
    bind(ipv6, reinterpret_cast<sockaddr*>(&any6), sizeof any6);  // where the system has IPv6
  }

  auto logger = folders_->Start();
  const std::optional<Box> box = WaitForBox(logger->Id());
  if (!box) {
    closesocket(ipv4);
    if (ipv6 != INVALID_SOCKET) closesocket(ipv6);
  }
  ASSERT_TRUE(box) << "the held port was not reported";
  EXPECT_TRUE(box->text.starts_with(L"UDPポート " + std::to_wstring(port) + L" を開けません: ")) << box->text;
  PressOk(*box);

  closesocket(ipv4);
  if (ipv6 != INVALID_SOCKET) closesocket(ipv6);
  // Tried again every few seconds: only the logger can hold the port now.
  ASSERT_TRUE(WaitUntil([&] { return UdpPortBound(port); }, 30s)) << "the logger did not take the freed port";
  folders_->SendCall("0311111111");
  ASSERT_TRUE(WaitUntil([&] { return HistoryHasLines(*folders_, 2); }));
  EXPECT_TRUE(FileLines(folders_->History())[0].ends_with("0311111111"));
  const HWND window = folders_->MainWindow(*logger);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(window), L"Yobelo");
}

// history.txt held open by another program: the save fails, the user is
// shown why, and the logger refuses the end of the session and goes on; once the
// file is free, the next end of the session saves.
TEST_F(RingdexUnderWine, EndOfTheSessionWhoseSaveFailsIsRefusedAndTheLoggerGoesOn) {
  testing_support::WriteBytes(folders_->History(), "2005/06/10 14:03:27 0311111111\r\n");
  auto logger = folders_->StartListening();
  const std::string history_before = ReadBytes(folders_->History());
  const std::string settings_before = ReadBytes(folders_->Settings());
  testing_support::HeldFile held(folders_->History());

  {
    Process helper(EndSessionHelperExe(), folders_->Work(), std::to_wstring(logger->Id()));
    const std::optional<Box> report = WaitForBox(logger->Id());
    ASSERT_TRUE(report) << "the failed save was not reported";
    EXPECT_EQ(report->caption, L"Yobelo");
    EXPECT_NE(report->text.find(L"history.txt"), std::wstring::npos) << "the report names the file";
    PressOk(*report);
    EXPECT_EQ(helper.WaitForExit(), 0u) << "the end of the session was not refused";
  }
  EXPECT_TRUE(logger->Running());
  held.Release();
  EXPECT_EQ(ReadBytes(folders_->History()), history_before);
  EXPECT_EQ(ReadBytes(folders_->Settings()), settings_before);

  folders_->SendCall("0322222222");
  const auto newest_line_ends_with = [&](std::string_view end) {
    const std::vector<std::string> lines = FileLines(folders_->History());
    return !lines.empty() && lines.front().ends_with(end);
  };
  EXPECT_TRUE(WaitUntil([&] { return newest_line_ends_with("0322222222"); }));
  Process helper(EndSessionHelperExe(), folders_->Work(), std::to_wstring(logger->Id()));
  EXPECT_EQ(helper.WaitForExit(), 1u);
  EXPECT_EQ(logger->WaitForExit(), 0u);
  EXPECT_TRUE(newest_line_ends_with(texts::kStopMarker));
}

}  // namespace
