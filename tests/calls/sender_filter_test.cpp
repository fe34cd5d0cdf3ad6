// Which senders' datagrams are let in.

#include "ringdex/sender_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks which sender addresses a SenderFilter lets in for a given allow_from text. Each
// SenderCase builds one filter and runs two address lists through it, one that must pass and one
// that must be refused. A second suite gives malformed senders to a filter open to everyone and to
// one with the default ranges, and both must refuse them.
struct SenderCase {
  const char* name;
  std::string allow_from;
  std::vector<std::string> accepted;
  // Left empty in the cases that let everyone in, so the second loop then has nothing to check.
  std::vector<std::string> refused;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const SenderCase& c, std::ostream* os) { *os << c.name; }

class SenderRules : public testing::TestWithParam<SenderCase> {};

TEST_P(SenderRules, AcceptOnlyTheListedSenders) {
  const SenderCase& c = GetParam();
  const calllog::SenderFilter filter(c.allow_from);
  for (const std::string& address : c.accepted) EXPECT_TRUE(filter.Accepts(address)) << address;
  for (const std::string& address : c.refused) EXPECT_FALSE(filter.Accepts(address)) << address;
}

const std::vector<std::string> kOfficeSenders = {
    "127.0.0.1",   "127.255.255.254", "10.0.0.1",      "10.255.255.255", "172.16.0.1",
    "172.31.255.255", "192.168.0.1", "192.168.100.1", "169.254.1.1",
};
const std::vector<std::string> kOutsideSenders = {
    "8.8.8.8", "11.0.0.1", "172.15.255.255", "172.32.0.1", "192.169.0.1", "169.255.0.1", "128.0.0.1", "0.0.0.0",
};

INSTANTIATE_TEST_SUITE_P(
    Cases, SenderRules,
    testing::ValuesIn(std::vector<SenderCase>{
        {"MissingKeyLetsInLoopbackPrivateAndLinkLocal", "", kOfficeSenders, kOutsideSenders},
        {"BlankKeyCountsAsMissing", " \t ", kOfficeSenders, kOutsideSenders},
        {"SingleAddressReplacesTheDefaults", "192.0.2.10", {"192.0.2.10"}, {"192.0.2.11", "127.0.0.1", "10.0.0.1"}},
        {"AddressesAndBlocksWithBlanksAroundThem",
         " 192.0.2.10 ,\t198.51.100.0/24 ",
         {"192.0.2.10", "198.51.100.0", "198.51.100.255"},
         {"198.51.101.1", "198.51.99.255", "192.0.2.9"}},
        {"HostBitsOfABlockAreIgnored", "203.0.113.77/28", {"203.0.113.64", "203.0.113.79"}, {"203.0.113.80"}},
        {"SlashThirtyTwoIsOneAddress", "203.0.113.5/32", {"203.0.113.5"}, {"203.0.113.4", "203.0.113.6"}},
        {"SlashZeroIsEveryone", "0.0.0.0/0", {"8.8.8.8", "255.255.255.255"}, {}},
        {"StarIsEveryone", " * ", {"8.8.8.8", "127.0.0.1"}, {}},
        {"StarAmongOtherEntriesIsEveryone", "192.0.2.1,*", {"8.8.8.8"}, {}},
        {"UnreadableEntriesAreIgnored",
         "300.1.1.1, 1.2.3, 1.2.3.4.5, host, 1.2.3.4/, 1.2.3.4/33, 1.2.3.4/x, 1 .2.3.4, -1.2.3.4, 1.2.3.4/8/8,,"
         "192.0.2.1",
         {"192.0.2.1"},
         {"1.2.3.4", "1.0.0.1", "127.0.0.1", "8.8.8.8"}},
        {"OnlyUnreadableEntriesLetNobodyIn", "router.local", {}, {"127.0.0.1", "192.168.1.1", "8.8.8.8"}},
    }),
    [](const testing::TestParamInfo<SenderCase>& info) { return std::string(info.param.name); });

class MalformedSenders : public testing::TestWithParam<std::string> {};

TEST_P(MalformedSenders, AreRefusedEvenWhenEveryoneIsAllowed) {
  EXPECT_FALSE(calllog::SenderFilter("*").Accepts(GetParam()));
  EXPECT_FALSE(calllog::SenderFilter("").Accepts(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSenders,
                         testing::Values("", "127.0.0", "127.0.0.1.1", "127.0.0.256", "127.0.0.1 ", " 127.0.0.1",
                                         "127.0.0.1/8", "::1", "::ffff:127.0.0.1", "localhost", "127..0.1",
                                         "127.0.0.", "1270.0.0.1", "127.0.0.+1"));

}  // namespace
