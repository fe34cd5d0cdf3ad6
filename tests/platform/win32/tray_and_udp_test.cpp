// The tray icon as the shell sees it, and datagrams that arrive as window
// messages on the window's thread, in order, with the sender. (The rules
// both toolkits share, texts cut and ports refused among them, are tested
// in tests/platform/forms, which runs here too; here what Winsock's errors mean.)

#include "platform/forms/form.h"
#include "platform/forms/tray_icon.h"
#include "platform/forms/udp_receiver.h"
#include "platform/win32/win32_impl.h"
#include "support/udp_port.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include <string>
#include <vector>

namespace {

using testing_support::FreeUdpPort;

void Send(int port, const std::string& bytes) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<u_short>(port));
  sendto(s, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  closesocket(s);
}

struct Received {
  int count;
  std::string bytes;
  std::string from;
};

}  // namespace

// What bind()'s Winsock error becomes. WSAEACCES has two readings on
// Windows, and neither may be reported as the only one.
struct BindCase {
  const char* name;
  int error;
  TNMUDP::PortProblem problem;
  friend void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }
};

class Win32BindProblem : public ::testing::TestWithParam<BindCase> {};

TEST_P(Win32BindProblem, IsTheComponentsProblem) {
  EXPECT_EQ(win32::BindProblem(GetParam().error), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, Win32BindProblem,
    ::testing::Values(BindCase{"AddressInUse", WSAEADDRINUSE, TNMUDP::PortProblem::InUse},
                      BindCase{"AccessRefused", WSAEACCES, TNMUDP::PortProblem::InUseOrDenied},
                      BindCase{"AddressNotAvailable", WSAEADDRNOTAVAIL, TNMUDP::PortProblem::Other},
                      BindCase{"NoBuffers", WSAENOBUFS, TNMUDP::PortProblem::Other}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Win32Udp, EachDatagramArrivesOnTheWindowThreadInOrderWithItsSender) {
  TNMUDP udp(nullptr);
  const int port = FreeUdpPort();
  udp.SetLocalPort(port);
  ASSERT_TRUE(udp.IsBound());
  std::vector<Received> received;
  const DWORD thread = GetCurrentThreadId();
  DWORD handler_thread = 0;
  udp.OnDataReceived = [&](int count, const std::string& from, int) {
    handler_thread = GetCurrentThreadId();
    char buffer[TNMUDP::kBufferSize];
    const int read = udp.ReadBuffer(buffer, sizeof buffer);
    received.push_back({count, std::string(buffer, static_cast<std::size_t>(read)), from});
  };
  const std::string long_datagram(3000, 'x');
  Send(port, "first");
  Send(port, std::string("with\0zero", 9));
  Send(port, long_datagram);
  ASSERT_TRUE(win32_testing::PumpUntil([&] { return received.size() == 3; }));
  EXPECT_EQ(handler_thread, thread);
  EXPECT_EQ(received[0].bytes, "first");
  EXPECT_EQ(received[0].from, "127.0.0.1");
  EXPECT_EQ(received[1].bytes, std::string("with\0zero", 9));
  EXPECT_EQ(received[2].count, 2048);
  EXPECT_EQ(received[2].bytes, long_datagram.substr(0, 2048));
}

// Explorer started again forgets every icon and says so to all windows; the
// icon comes back with its tip. One removed by the program stays away.
TEST(Win32Tray, IconLostWithTheTaskbarIsAddedAgainWhenTheTaskbarReturns) {
  TForm form(TBorderStyle::SizeableNoIcons);
  auto* tray = new TTrayIcon(&form);
  tray->Add("Yobelo");
  ASSERT_TRUE(tray->IsAdded());
  HWND window = win32_testing::OurForm(nullptr);
  ASSERT_NE(window, nullptr);
  // What the shell holds: a change of the tip is taken only for an icon it has.
  const auto shell_has_the_icon = [window] {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = window;
    data.uID = TTrayIcon::kIdentifier;
    data.uFlags = NIF_TIP;
    std::wcscpy(data.szTip, L"Yobelo");
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
  };
  ASSERT_TRUE(shell_has_the_icon());

  // The taskbar goes: the shell drops the icon.
  NOTIFYICONDATAW gone{};
  gone.cbSize = NOTIFYICONDATAW_V2_SIZE;
  gone.hWnd = window;
  gone.uID = TTrayIcon::kIdentifier;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
  ASSERT_FALSE(shell_has_the_icon());

  // The taskbar is back.
  const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  SendMessageW(window, taskbar_created, 0, 0);
  EXPECT_TRUE(shell_has_the_icon());
  EXPECT_TRUE(tray->IsAdded());

  tray->Remove();
  SendMessageW(window, taskbar_created, 0, 0);
  EXPECT_FALSE(shell_has_the_icon());
  EXPECT_FALSE(tray->IsAdded());
}
