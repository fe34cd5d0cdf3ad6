// The helper that alone may bind a UDP port below 1024 (ringdex-port), as
// built, started as the logger starts it: a Unix socket as its descriptor 3
// and an empty environment. It refuses anything but one port number,
// reports the error number of a bind that fails, and hands over a UDP socket bound
// to 0.0.0.0 on the port; the logger's side takes that socket and nothing
// else.

#include "platform/udp_port.h"

#include "support/temp_dir.h"
#include "support/udp_port.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kHelper = RINGDEX_PORT_HELPER;

// What the helper did: its exit code, its answer's error number (none when
// it sent none) and the descriptors attached.
struct HelperRun {
  int exit_code = -1;
  std::optional<std::int32_t> error;
  std::vector<int> received;
};

// Runs the helper with `arguments`, a socket pair's end as descriptor 3
// unless `answer_socket` is false (descriptor 3 is then closed), and no
// environment. Ends it if it runs for longer than ten seconds.
HelperRun RunHelper(const std::vector<std::string>& arguments, bool answer_socket = true) {
  HelperRun run;
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return run;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(3);
    if (answer_socket && ::dup2(pair[1], 3) != 3) ::_exit(120);
    std::vector<char*> argv{const_cast<char*>(kHelper.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    char* envp[] = {nullptr};
    ::execve(kHelper.c_str(), argv.data(), envp);
    ::_exit(121);
  }
  ::close(pair[1]);
  pollfd ready{pair[0], POLLIN, 0};
  if (::poll(&ready, 1, 10000) == 1) {
    std::int32_t error = 0;
    iovec payload{&error, sizeof error};
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &payload;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (::recvmsg(pair[0], &message, MSG_CMSG_CLOEXEC) == sizeof error) run.error = error;
    for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
      for (std::size_t i = 0; i < (part->cmsg_len - CMSG_LEN(0)) / sizeof(int); ++i) {
        int fd = -1;
        std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof fd);
        run.received.push_back(fd);
      }
    }
  } else {
    ::kill(child, SIGKILL);
  }
  ::close(pair[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// A UDP socket of IPv4 bound to 0.0.0.0:port.
::testing::AssertionResult IsBoundUdpSocket(int fd, int port) {
  int domain = 0, type = 0, protocol = 0;
  socklen_t size = sizeof domain;
  ::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size);
  size = sizeof type;
  ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size);
  size = sizeof protocol;
  ::getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &size);
  sockaddr_in bound{};
  socklen_t bound_size = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &bound_size);
  if (domain == AF_INET && type == SOCK_DGRAM && protocol == IPPROTO_UDP && bound.sin_addr.s_addr == htonl(INADDR_ANY) &&
      ntohs(bound.sin_port) == port) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "domain " << domain << ", type " << type << ", protocol " << protocol
                                       << ", bound to port " << ntohs(bound.sin_port);
}

// Whether a datagram sent to the port over loopback arrives on `fd`.
bool Receives(int fd, int port) {
  testing_support::SendUdp(port, "Detect call at bri1 from 0312345678");
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, 5000) != 1) return false;
  char buffer[64] = {};
  return ::recv(fd, buffer, sizeof buffer, 0) == 35 && std::string(buffer) == "Detect call at bri1 from 0312345678";
}

struct BadArguments {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const BadArguments& c, std::ostream* os) { *os << c.name; }

class PortHelperRefuses : public ::testing::TestWithParam<BadArguments> {};

TEST_P(PortHelperRefuses, AnythingButOnePortNumberAndSendsNothing) {
  const HelperRun run = RunHelper(GetParam().arguments);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_FALSE(run.error.has_value());
  EXPECT_TRUE(run.received.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PortHelperRefuses,
    ::testing::ValuesIn(std::vector<BadArguments>{
        {"None", {}},
        {"TwoPorts", {"514", "515"}},
        {"AnOptionBeforeThePort", {"--tcp", "514"}},
        {"Empty", {""}},
        {"Letters", {"syslog"}},
        {"Hexadecimal", {"0x202"}},
        {"Negative", {"-514"}},
        {"WithAPlusSign", {"+514"}},
        {"WithASpace", {" 514"}},
        {"WithALeadingZero", {"0514"}},
        {"Zero", {"0"}},
        {"OneAboveTheLast", {"65536"}},
        {"FarOutOfRange", {"4294967810"}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortHelper, StartedWithoutTheAnswerSocketOpensNothing) {
  const int port = testing_support::FreeUdpPort();
  const HelperRun run = RunHelper({std::to_string(port)}, false);
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_TRUE(testing_support::PortIsFree(port));
}

TEST(PortHelper, HandsOverOneUdpSocketBoundToThePortOnEveryAddress) {
  const int port = testing_support::FreeUdpPort();
  const HelperRun run = RunHelper({std::to_string(port)});
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.error, 0);
  ASSERT_EQ(run.received.size(), 1u);
  EXPECT_TRUE(IsBoundUdpSocket(run.received[0], port));
  EXPECT_TRUE(Receives(run.received[0], port));
  for (int fd : run.received) ::close(fd);
}

// A syslog daemon holds the port: its error number comes back, and the
// logger shows the message it shows for a port in use.
TEST(PortHelper, ReportsTheErrorOfABindThatFails) {
  const testing_support::UdpSocket holder;
  const HelperRun run = RunHelper({std::to_string(holder.Port())});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.error, EADDRINUSE);
  EXPECT_TRUE(run.received.empty());

  const std::optional<udp_port::Opened> opened = udp_port::OpenThrough(kHelper, holder.Port());
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->socket, -1);
  EXPECT_EQ(opened->error, EADDRINUSE);
}

TEST(PortThroughTheHelper, IsANonBlockingSocketClosedOnExecThatReceives) {
  const int port = testing_support::FreeUdpPort();
  const std::optional<udp_port::Opened> opened = udp_port::OpenThrough(kHelper, port);
  ASSERT_TRUE(opened.has_value());
  ASSERT_GE(opened->socket, 0) << std::strerror(opened->error);
  const int fd = static_cast<int>(opened->socket);
  EXPECT_TRUE(IsBoundUdpSocket(fd, port));
  EXPECT_TRUE(::fcntl(fd, F_GETFL) & O_NONBLOCK);
  EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  EXPECT_TRUE(Receives(fd, port));
  udp_port::Close(opened->socket);
  EXPECT_TRUE(testing_support::PortIsFree(port));
}

// A program that answers something else than the helper's answer (here a
// shell that ends at once, and a helper that is not there) gives nothing,
// and leaves no process behind.
TEST(PortThroughTheHelper, GivesNothingForAProgramThatDoesNotAnswer) {
  const int port = testing_support::FreeUdpPort();
  EXPECT_FALSE(udp_port::OpenThrough("/bin/true", port).has_value());
  EXPECT_FALSE(udp_port::OpenThrough(kHelper.parent_path() / "no-such-helper", port).has_value());
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a helper was left unreaped";
}

// Run as root: a copy of the helper with the capability opens a port below
// 1024 for the user nobody, who could not bind it alone; without a helper
// beside the program the refusal is the system's own.
TEST(PortThroughTheHelper, GivesAPortBelow1024ToAUserWithoutTheRight) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set the capability and become the user nobody";
  int start = 1024;
  std::ifstream("/proc/sys/net/ipv4/ip_unprivileged_port_start") >> start;
  constexpr int kLowPort = 1000;
  if (start <= kLowPort) GTEST_SKIP() << "this system lets everyone open low ports";
  if (!testing_support::PortIsFree(kLowPort)) GTEST_SKIP() << "port " << kLowPort << " is in use here";
  const testing_support::TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const fs::path helper = dir / "ringdex-port";
  fs::copy_file(kHelper, helper);
  if (std::system(("setcap cap_net_bind_service=+ep '" + helper.string() + "' 2> /dev/null").c_str()) != 0) {
    GTEST_SKIP() << "setcap is missing or the file system keeps no capabilities";
  }

  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) {
      ::_exit(10);
    }
    const udp_port::Opened alone = udp_port::Open(kLowPort);
    if (alone.socket >= 0 || alone.error != EACCES) ::_exit(11);
    const std::optional<udp_port::Opened> helped = udp_port::OpenThrough(helper, kLowPort);
    if (!helped || helped->socket < 0) ::_exit(12);
    if (!IsBoundUdpSocket(static_cast<int>(helped->socket), kLowPort)) ::_exit(13);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not become nobody; 11: bound alone or refused otherwise; "
                                       "12: the helper gave no socket; 13: not the port";
}

}  // namespace
