// Which senders' datagrams are let in.

#include "ringdex/refused_senders.h"
#include "ringdex/sender_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Networks = calllog::SenderFilter::Networks;
using namespace std::chrono_literals;

// One ALLOWFROM value with senders it must let in and senders it must keep out. Either list may be
// empty.
struct SenderCase {
  const char* name;
  std::string allow_from;
  std::vector<std::string> accepted;
  std::vector<std::string> refused;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const SenderCase& c, std::ostream* os) { *os << c.name; }

class SenderRules : public testing::TestWithParam<SenderCase> {};

TEST_P(SenderRules, AcceptOnlyTheListedSenders) {
  const SenderCase& c = GetParam();
  // No network of this machine's own, so the result is the same on every machine.
  calllog::SenderFilter filter(c.allow_from, [] { return calllog::SenderFilter::Networks{}; });
  for (const std::string& address : c.accepted) EXPECT_TRUE(filter.Accepts(address)) << address;
  for (const std::string& address : c.refused) EXPECT_FALSE(filter.Accepts(address)) << address;
}

const std::vector<std::string> kOfficeSenders = {
    "127.0.0.1",   "127.255.255.254", "10.0.0.1",      "10.255.255.255", "172.16.0.1",
    "172.31.255.255", "192.168.0.1", "192.168.100.1", "169.254.1.1", "100.64.0.1", "100.127.255.255",
};
const std::vector<std::string> kOutsideSenders = {
    "8.8.8.8", "11.0.0.1", "172.15.255.255", "172.32.0.1", "192.169.0.1", "169.255.0.1", "128.0.0.1", "0.0.0.0",
    "100.63.255.255", "100.128.0.1",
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
        // Separators alone name no sender: the defaults, as for a blank key,
        // never a filter that drops every call.
        {"OneCommaCountsAsMissing", ",", kOfficeSenders, kOutsideSenders},
        {"CommaWithBlanksCountsAsMissing", " , ", kOfficeSenders, kOutsideSenders},
        {"TwoCommasCountAsMissing", ",,", kOfficeSenders, kOutsideSenders},
        {"CommasAndTabsCountAsMissing", "\t,\t, ,", kOfficeSenders, kOutsideSenders},
        // Other tools read 010 as octal 8: neither 10 nor 8 is let in.
        {"PartsWithALeadingZeroAreUnreadable",
         "010.0.0.1, 192.168.001.0/24, 00.0.0.0/0, 203.0.113.0",
         {"203.0.113.0"},
         {"10.0.0.1", "8.0.0.1", "192.168.1.1", "127.0.0.1", "8.8.8.8"}},
        {"ZeroAloneIsNoLeadingZero", "0.0.0.0/1, 203.0.113.0/24", {"1.2.3.4", "203.0.113.9"}, {"128.0.0.1"}},
    }),
    [](const testing::TestParamInfo<SenderCase>& info) { return std::string(info.param.name); });

// A sender text that is not a plain dotted address of four parts.
struct MalformedCase {
  const char* name;
  std::string sender;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedSenders : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSenders, AreRefusedEvenWhenEveryoneIsAllowed) {
  EXPECT_FALSE(calllog::SenderFilter("*").Accepts(GetParam().sender));
  EXPECT_FALSE(calllog::SenderFilter("").Accepts(GetParam().sender));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSenders,
    testing::ValuesIn(std::vector<MalformedCase>{
        {"Empty", ""}, {"ThreeParts", "127.0.0"}, {"FiveParts", "127.0.0.1.1"}, {"PartOver255", "127.0.0.256"},
        {"TrailingBlank", "127.0.0.1 "}, {"LeadingBlank", " 127.0.0.1"}, {"Block", "127.0.0.1/8"},
        {"Ipv6Loopback", "::1"}, {"Ipv4MappedIpv6", "::ffff:127.0.0.1"}, {"HostName", "localhost"},
        {"EmptyPart", "127..0.1"}, {"TrailingDot", "127.0.0."}, {"FourDigitPart", "1270.0.0.1"},
        {"SignedPart", "127.0.0.+1"}, {"LeadingZeroPart", "127.0.0.01"}, {"LeadingZeroFirstPart", "0127.0.0.1"}}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(SenderFilterUnreadableEntries, AreNamedInOrderAndTheReadableOnesStillApply) {
  calllog::SenderFilter filter(" 192.0.2.1, router.local ,, 10.0.0.0/33, *x, 198.51.100.0/24");
  EXPECT_EQ(filter.UnreadableEntries(), (std::vector<std::string>{"router.local", "10.0.0.0/33", "*x"}));
  EXPECT_TRUE(filter.Accepts("192.0.2.1"));
  EXPECT_TRUE(filter.Accepts("198.51.100.9"));
  EXPECT_FALSE(filter.Accepts("10.0.0.1"));
  EXPECT_TRUE(calllog::SenderFilter("").UnreadableEntries().empty());
}

struct UnreadableCase {
  const char* name;
  std::string allow_from;
  std::vector<std::string> unreadable;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

// Compares the whole list, so an entry too many, one missing or a changed order fails.
class SenderFilterEntries : public testing::TestWithParam<UnreadableCase> {};

TEST_P(SenderFilterEntries, NameExactlyTheEntriesThatCannotBeRead) {
  EXPECT_EQ(calllog::SenderFilter(GetParam().allow_from).UnreadableEntries(), GetParam().unreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SenderFilterEntries,
    testing::ValuesIn(std::vector<UnreadableCase>{
        {"SeparatorsAloneNameNothing", " ,, , ", {}},
        {"LeadingZerosAreNamed", "010.0.0.1, 10.0.0.1, 10.00.0.1/8, 10.0.0.0/08", {"010.0.0.1", "10.00.0.1/8"}},
        {"NetmaskFormIsNamed", "10.0.0.0/255.0.0.0", {"10.0.0.0/255.0.0.0"}},
    }),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// With ALLOWFROM empty, the networks of this machine's own interfaces count
// too, as they are when the sender comes (looked at again after a while).
TEST(SenderFilterLocalNetworks, AcceptTheMachinesOwnNetworksAsTheyAreNow) {
  // Each pair is a network address and its mask, with the first dotted part in the highest byte:
  // 0xCB is 203 and 0x71 is 113. The mask 0xFFFFFF00 leaves the last part free.
  Networks networks = {{0xCB007100, 0xFFFFFF00}};  // 203.0.113.0/24
  int asked = 0;
  // The reader takes `networks` by reference, so the assignment further down changes its next
  // answer. A recheck time of zero makes the filter ask again instead of relying on the earlier
  // answer.
  calllog::SenderFilter filter(
      "",
      [&] {
        ++asked;
        return networks;
      },
      0s);
  EXPECT_TRUE(filter.Accepts("203.0.113.200"));
  EXPECT_FALSE(filter.Accepts("198.51.100.7"));
  networks = {{0xC6336400, 0xFFFFFF00}};  // the interface moved to 198.51.100.0/24
  EXPECT_TRUE(filter.Accepts("198.51.100.7"));
  // The new answer replaces the old one. A network the machine has left must not stay open.
  EXPECT_FALSE(filter.Accepts("203.0.113.200"));
  // The fixed blocks need no question.
  const int before = asked;
  // This address lies in a built-in block, which is decided before the machine's networks are
  // looked at; the unchanged counter proves it.
  EXPECT_TRUE(filter.Accepts("192.168.1.1"));
  EXPECT_EQ(asked, before);
  // An explicit ALLOWFROM never asks.
  int asked_explicit = 0;
  calllog::SenderFilter explicit_filter("192.0.2.1", [&] {
    ++asked_explicit;
    return networks;
  });
  EXPECT_FALSE(explicit_filter.Accepts("198.51.100.7"));
  // Zero also covers the constructor: with an explicit list the reader is not called even at the
  // start.
  EXPECT_EQ(asked_explicit, 0);
}

TEST(SenderFilterLocalNetworks, AreAskedAtMostOnceInTheRecheckTimeAndNeverLetEveryoneIn) {
  int asked = 0;
  // One hour is far longer than the test runs, so whatever the filter asked at the start has to
  // serve for all the senders below.
  calllog::SenderFilter filter(
      "",
      [&] {
        ++asked;
        return Networks{{0, 0}};  // an interface without a real netmask
      },
      1h);
  // A mask of zero would match any address, since address & 0 equals 0, so such an entry has to be
  // passed over. A refused sender does not trigger a new question either, which keeps a flood of
  // strangers from causing one lookup per datagram.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(filter.Accepts("8.8.8." + std::to_string(i)));
  EXPECT_EQ(asked, 1);  // at the start only
}

TEST(RefusedSenders, ReportEachSenderOnceAndShowTheUserItsFirstCallOnly) {
  calllog::RefusedSenders refused;
  // The second argument tells whether the datagram was a call. Other datagrams earn a line for the
  // log but are not shown to the user.
  const auto other = refused.Refused("192.0.2.1", false);
  EXPECT_NE(other.error_line.find("192.0.2.1"), std::string::npos);
  EXPECT_NE(other.error_line.find("ALLOWFROM"), std::string::npos);
  EXPECT_FALSE(other.show_user);
  EXPECT_TRUE(refused.Refused("192.0.2.1", false).error_line.empty());

  // Calls are remembered apart from other datagrams, so an address that is already reported gets a
  // second line, and is shown to the user, at its first call.
  const auto call = refused.Refused("192.0.2.1", true);
  EXPECT_NE(call.error_line.find("192.0.2.1"), std::string::npos);
  EXPECT_NE(call.error_line.find("ALLOWFROM"), std::string::npos);
  EXPECT_TRUE(call.show_user);
  const auto again = refused.Refused("192.0.2.1", true);
  EXPECT_TRUE(again.error_line.empty());
  EXPECT_FALSE(again.show_user);

  // Being known is a matter of the single address: a new sender starts afresh.
  EXPECT_TRUE(refused.Refused("192.0.2.2", true).show_user);
}

// A flood from ever new addresses: each kind of datagram (calls and others)
// has its own cap. Exactly kMaxSenders senders are reported, each once, the
// user shown only calls; then one last line, then nothing at all, and no
// balloon for any sender past the cap. A flood of one kind first leaves the
// other kind's reports whole, its last line included.
struct FloodReports {
  // Lines that name the sender they were returned for.
  std::size_t senders = 0;
  // Notices that ask for the user to be shown something.
  std::size_t balloons = 0;
  // Lines that do not name the current sender, in the order they came. One is expected for each
  // kind of datagram.
  std::vector<std::string> last_lines;
};

FloodReports Flood(calllog::RefusedSenders& refused, bool is_call, const std::string& network) {
  FloodReports reports;
  // Three times the cap, so two thirds of the senders come after the reports should have ended.
  for (std::size_t i = 0; i < 3 * calllog::RefusedSenders::kMaxSenders; ++i) {
    // Splitting the counter over two parts keeps the addresses distinct and valid: with the
    // network 10.1. the value 300 gives 10.1.1.44.
    const std::string sender = network + std::to_string(i / 256) + "." + std::to_string(i % 256);
    // The repeat must add nothing. If it were reported, the sender count would come out at twice
    // the cap.
    for (int again = 0; again < 2; ++again) {  // every sender twice in a row
      const calllog::RefusedSenders::Notice notice = refused.Refused(sender, is_call);
      if (notice.show_user) ++reports.balloons;
      if (notice.error_line.find(sender + " ") != std::string::npos) {
        ++reports.senders;
      } else if (!notice.error_line.empty()) {
        reports.last_lines.push_back(notice.error_line);
      }
    }
  }
  return reports;
}

class RefusedSenderCap : public testing::TestWithParam<bool> {};

// The parameter says which kind floods first. Both floods go to the same RefusedSenders, so the
// second one shows that a used-up cap for one kind takes nothing from the other, in either order.
TEST_P(RefusedSenderCap, ReportsTheFirstSendersOnceThenOneLastLineThenNothing) {
  calllog::RefusedSenders refused;
  for (const bool is_call : {GetParam(), !GetParam()}) {
    const FloodReports reports = Flood(refused, is_call, is_call ? "10.1." : "10.2.");
    EXPECT_EQ(reports.senders, calllog::RefusedSenders::kMaxSenders) << "calls: " << is_call;
    // The user is shown one notice per reported caller and none for other datagrams, and past the
    // cap there are no more, even for calls.
    EXPECT_EQ(reports.balloons, is_call ? calllog::RefusedSenders::kMaxSenders : 0u) << "calls: " << is_call;
    // An assertion that stops the test, because the lines below read the first element.
    ASSERT_EQ(reports.last_lines.size(), 1u) << "calls: " << is_call;
    EXPECT_NE(reports.last_lines[0].find("no more"), std::string::npos) << reports.last_lines[0];
    EXPECT_NE(reports.last_lines[0].find(is_call ? "Calls" : "Datagrams"), std::string::npos)
        << reports.last_lines[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedSenderCap, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           // Both branches are literals of different length; the conversion to
                           // std::string gives the name type that the generator needs.
                           return std::string(info.param ? "Calls" : "OtherDatagrams");
                         });

TEST(RefusedSenders, StopReportingAfterTheLimitWithOneLastLineAndOtherDatagramsNeverSilenceCalls) {
  calllog::RefusedSenders refused;
  const auto sender = [](std::size_t i) {
    return "10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".1";
  };
  // Fills the cap for other datagrams exactly. Each of these senders must still get its line, the
  // last one included.
  for (std::size_t i = 0; i < calllog::RefusedSenders::kMaxSenders; ++i) {
    ASSERT_FALSE(refused.Refused(sender(i), false).error_line.empty());
  }
  // The first sender past the cap gets the closing line in place of a report of its own; the one
  // after it gets an empty line.
  const auto last = refused.Refused("192.0.2.1", false);
  EXPECT_NE(last.error_line.find("no more"), std::string::npos) << last.error_line;
  EXPECT_TRUE(refused.Refused("192.0.2.2", false).error_line.empty());
  // The same address that was just passed over in silence is still shown when it calls, because
  // the calls' cap is untouched.
  EXPECT_TRUE(refused.Refused("192.0.2.2", true).show_user);
}

}  // namespace
