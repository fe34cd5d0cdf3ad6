// The sender filter on a real interface of this machine (Linux: a private
// network namespace).

#include "platform/local_networks.h"
#include "ringdex/sender_filter.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;

// On a real interface: in a private network namespace (root only), an
// address of a public block is added to the loopback interface while a
// filter runs.
TEST(SenderFilterLocalNetworks, SeeAnAddressAddedToAnInterfaceOfThisMachine) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNET) != 0) ::_exit(77);
    if (std::system("ip link set lo up") != 0) ::_exit(77);
    calllog::SenderFilter filter("", local_networks::Read, 0s);
    int failures = 0;
    failures += filter.Accepts("203.0.113.77") ? 1 : 0;
    if (std::system("ip addr add 203.0.113.5/24 dev lo") != 0) ::_exit(77);
    failures += filter.Accepts("203.0.113.77") ? 0 : 2;
    failures += filter.Accepts("203.0.114.1") ? 4 : 0;
    failures += calllog::SenderFilter("").Accepts("203.0.113.200") ? 0 : 8;
    ::_exit(failures);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private network namespace here (needs root and ip)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: accepted before the address was there; 2: not after; "
                                       "4: a neighbouring network; 8: a new filter refused it";
}

}  // namespace
