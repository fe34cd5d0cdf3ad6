// Linux: ports below the system's unprivileged start need a privilege, which
// the UDP component reports as a problem of permission.

#include "platform/forms/udp_receiver.h"

#include "udp_refusal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using forms_testing::OpenRefusal;
using forms_testing::Refusal;

int UnprivilegedPortStart() {
  std::ifstream in("/proc/sys/net/ipv4/ip_unprivileged_port_start");
  int start = 1024;
  in >> start;
  return start;
}

// Ports below 1024 need privilege on Linux.
constexpr int kLowPort = 1000;

TEST(UdpReceiverPrivilege, LowPortIsRefusedForWantOfPermissionWithoutPrivilege) {
  if (::geteuid() == 0) GTEST_SKIP() << "runs as root; the next test runs it as another user";
  if (UnprivilegedPortStart() <= kLowPort) GTEST_SKIP() << "this system lets everyone open low ports";
  TNMUDP receiver(nullptr);
  EXPECT_EQ(OpenRefusal([&] { receiver.SetLocalPort(kLowPort); }),
            (Refusal{kLowPort, TNMUDP::PortProblem::NoPermission}));
  EXPECT_FALSE(receiver.IsBound());
}

// The exit status and the output (both streams) of a shell command.
struct CommandRun {
  int status;
  std::string output;
};

CommandRun RunCommand(const std::string& command) {
  CommandRun run{-1, {}};
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  run.status = ::pclose(pipe);
  return run;
}

// Tests often run as root: then this program runs the test above again as the
// user "nobody", in a process of its own.
TEST(UdpReceiverPrivilege, LowPortTestAlsoRunsForAnUnprivilegedUserWhenStartedAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "the test above ran as this user";
  if (UnprivilegedPortStart() <= kLowPort) GTEST_SKIP() << "this system lets everyone open low ports";
  if (RunCommand("command -v setpriv").status != 0) GTEST_SKIP() << "no setpriv to give up root";
  const std::string as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups -- ";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  if (RunCommand(as_nobody + "test -x '" + self + "'").status != 0)
    GTEST_SKIP() << "the test program is out of reach of the user nobody";

  const CommandRun child = RunCommand(as_nobody + "'" + self +
                               "' --gtest_filter=UdpReceiverPrivilege."
                               "LowPortIsRefusedForWantOfPermissionWithoutPrivilege");
  EXPECT_EQ(child.status, 0) << child.output;
  // The condition the child skips on was checked above: it must have run.
  EXPECT_NE(child.output.find("[  PASSED  ] 1 test."), std::string::npos) << child.output;
}

}  // namespace
