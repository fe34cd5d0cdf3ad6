// The reception monitor without a toolkit: the counts and the last datagrams
// for a call, a datagram without the phrase, a refused sender and a dropped
// flood; the ring of the last 50; the bytes shown as text; the hints.

#include "ringdex/reception_monitor.h"

#include "history_test_support.h"
#include "ringdex/texts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using calllog::Reception;
using calllog::ReceptionMonitor;
using testing_support::Sjis;

// A fixed date and minute, so that a datagram's time can be told by its second alone.
std::tm At(int second) { return history_test::LocalTime(2027, 1, 3, 12, 0, second); }

// A copy of what the monitor keeps of one datagram, cut down to the parts the tests compare.
// Equality and PrintTo let googletest compare whole lists and print them readably when they
// differ.
struct Kept {
  Reception outcome;
  std::string from;
  std::string bytes;
  int second;
  friend bool operator==(const Kept&, const Kept&) = default;
  friend void PrintTo(const Kept& k, std::ostream* os) {
    *os << static_cast<int>(k.outcome) << " " << k.from << " \"" << k.bytes << "\" :" << k.second;
  }
};

// Reads the ring through its index, where 0 is the newest datagram, and copies the texts so the
// result does not depend on the monitor's own storage.
std::vector<Kept> KeptOf(const ReceptionMonitor& monitor) {
  std::vector<Kept> kept;
  for (std::size_t i = 0; i < monitor.KeptCount(); ++i) {
    const ReceptionMonitor::Datagram& d = monitor.Kept(i);
    kept.push_back({d.outcome, std::string(d.From()), std::string(d.Bytes()), d.time.tm_sec});
  }
  return kept;
}

// Records one datagram of each outcome with the seconds 1 to 4, so the expected list, 4 down to 1,
// shows the order as well as the contents.
TEST(ReceptionMonitor, CountsEachOutcomeAndKeepsTheDatagramsNewestFirst) {
  ReceptionMonitor monitor(0);
  monitor.Record(Reception::kCall, "[ISDN] Detect call at bri1 from 0312345678", "192.168.0.1", At(1));
  monitor.Record(Reception::kNoPhrase, "PP[01] Rejected at IN(1012) filter", "192.168.0.1", At(2));
  monitor.Record(Reception::kRefused, "[ISDN] Detect call at bri1 from 0399999999", "10.1.2.3", At(3));
  monitor.Record(Reception::kDropped, "flood", "203.0.113.9", At(4));

  const ReceptionMonitor::Counts& counts = monitor.Totals();
  // Dropped and refused datagrams count as received too: the total of 4 is the sum of the four
  // counts below it.
  EXPECT_EQ(counts.received, 4u);
  EXPECT_EQ(counts.calls, 1u);
  EXPECT_EQ(counts.no_phrase, 1u);
  EXPECT_EQ(counts.refused, 1u);
  EXPECT_EQ(counts.dropped, 1u);
  // The sender of the dropped datagram is not listed: being dropped is not being refused.
  EXPECT_EQ(monitor.RefusedSenders(), std::vector<std::string>{"10.1.2.3"});
  EXPECT_EQ(KeptOf(monitor),
            (std::vector<Kept>{
                {Reception::kDropped, "203.0.113.9", "flood", 4},
                {Reception::kRefused, "10.1.2.3", "[ISDN] Detect call at bri1 from 0399999999", 3},
                {Reception::kNoPhrase, "192.168.0.1", "PP[01] Rejected at IN(1012) filter", 2},
                {Reception::kCall, "192.168.0.1", "[ISDN] Detect call at bri1 from 0312345678", 1}}));
}

// Sends far more datagrams than the ring holds, each longer than what is kept of it. The totals
// must count them all while the ring holds just the newest.
TEST(ReceptionMonitor, KeepsTheFirstHundredBytesOfTheLastFiftyOfAFlood) {
  ReceptionMonitor monitor(0);
  const int flood = 5000;
  for (int i = 0; i < flood; ++i) {
    // The number stands at the front so that it survives the cut to kShownBytes and identifies the
    // datagram. The padding makes each one 2048 bytes long.
    std::string bytes = std::to_string(i) + ":";
    bytes.resize(2048, 'x');
    monitor.Record(i % 2 ? Reception::kDropped : Reception::kNoPhrase, bytes, "192.168.0.1", At(i % 60));
  }
  EXPECT_EQ(monitor.Totals().received, static_cast<std::uint64_t>(flood));
  // Odd numbers are dropped, which is half of the flood: 2500 of 5000.
  EXPECT_EQ(monitor.Totals().dropped, static_cast<std::uint64_t>(flood / 2));
  EXPECT_EQ(monitor.Recorded(), static_cast<std::uint64_t>(flood));
  ASSERT_EQ(monitor.KeptCount(), ReceptionMonitor::kKeptDatagrams);
  for (std::size_t i = 0; i < monitor.KeptCount(); ++i) {
    // Index 0 holds the last one sent, 4999, and each further index the one before it, so index 49
    // holds 4950.
    const int number = flood - 1 - static_cast<int>(i);
    const std::string_view bytes = monitor.Kept(i).Bytes();
    ASSERT_EQ(bytes.size(), ReceptionMonitor::kShownBytes) << i;
    ASSERT_TRUE(bytes.starts_with(std::to_string(number) + ":")) << i << ": " << bytes;
    EXPECT_EQ(monitor.Kept(i).outcome, number % 2 ? Reception::kDropped : Reception::kNoPhrase);
  }
}

TEST(ReceptionMonitor, NamesTheFirstRefusedSendersOnceEachAndReportsThatThereWereMore) {
  ReceptionMonitor monitor(0);
  // The same senders come three times. Repeats must not take up further places in the list of
  // names.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < ReceptionMonitor::kNamedSenders; ++i) {
      monitor.Record(Reception::kRefused, "x", "10.0.0." + std::to_string(i + 1), At(0));
    }
  }
  EXPECT_EQ(monitor.RefusedSenders().size(), ReceptionMonitor::kNamedSenders);
  EXPECT_EQ(monitor.RefusedSenders().front(), "10.0.0.1");
  // The list is now exactly full, but no sender has been left out yet, so there are no more to
  // report.
  EXPECT_FALSE(monitor.MoreRefusedSenders());
  // One new address beyond the limit sets the flag. The list keeps its size, and the sender is not
  // added.
  monitor.Record(Reception::kRefused, "x", "10.9.9.9", At(0));
  EXPECT_TRUE(monitor.MoreRefusedSenders());
  EXPECT_EQ(monitor.RefusedSenders().size(), ReceptionMonitor::kNamedSenders);
  // The count goes by datagrams, not by senders: three rounds of kNamedSenders plus the one left
  // out.
  EXPECT_EQ(monitor.Totals().refused, 3 * ReceptionMonitor::kNamedSenders + 1);
}

// The problem text decides the state: with a text the port counts as closed, with an empty one as
// open. The port number is known either way.
TEST(ReceptionMonitor, KeptIsEmptyBeforeTheFirstDatagramAndListeningFollowsThePort) {
  ReceptionMonitor monitor(0);
  EXPECT_EQ(monitor.KeptCount(), 0u);
  monitor.SetListening(514, Sjis("UDPポート 514 を開けません: 他のプログラムが使用中です"));
  EXPECT_FALSE(monitor.Listening());
  EXPECT_EQ(monitor.Port(), 514);
  monitor.SetListening(514, "");
  EXPECT_TRUE(monitor.Listening());
  EXPECT_EQ(monitor.Problem(), "");
}

// The bytes of a datagram as received and the text the monitor shows for them, both in CP932.
struct ShownCase {
  const char* name;
  std::string bytes;
  std::string shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownTexts : public testing::TestWithParam<ShownCase> {};

// Control bytes appear as two hex digits in angle brackets, while a complete two-byte character
// passes through unchanged. The text therefore has to be walked by characters and not by single
// bytes.
TEST_P(ShownTexts, KeepCp932AndShowControlBytes) {
  EXPECT_EQ(calllog::ShownText(GetParam().bytes), GetParam().shown);
}

// The second byte of 表 is 5C, a backslash when taken alone, and must stay. "ab着" cut to three
// bytes leaves the lead byte 92 without its partner, so it is shown as <92>. After 81 a line feed
// cannot complete a character, so both bytes are shown in hex. The string with a zero byte needs
// its length of 5 given, or it would end at the zero.
INSTANTIATE_TEST_SUITE_P(Cases, ShownTexts,
                         testing::ValuesIn(std::vector<ShownCase>{
                             {"PlainText", "<190>Jun 10 [ISDN] Detect", "<190>Jun 10 [ISDN] Detect"},
                             {"LineEndsAndTab", "a\r\nb\tc", "a<0D><0A>b<09>c"},
                             {"ZeroAndEscapeAndDelete", std::string("a\0b\x1B\x7F", 5), "a<00>b<1B><7F>"},
                             {"JapaneseStaysText", Sjis("着信 山田"), Sjis("着信 山田")},
                             {"TrailByteThatLooksLikeABackslashStays", Sjis("表示"), Sjis("表示")},
                             {"LeadByteCutAtTheEnd", Sjis("ab着").substr(0, 3), "ab<92>"},
                             {"LeadByteBeforeAControlByte", "\x81\n", "<81><0A>"},
                             {"Empty", "", ""},
                         }),
                         [](const testing::TestParamInfo<ShownCase>& info) {
                           return std::string(info.param.name);
                         });

// What the monitor saw, and when.
struct HintCase {
  const char* name;
  bool port_open;
  std::vector<Reception> seen;
  // Seconds between the monitor's start and the moment the hints are asked for.
  int seconds_since_start;
  std::vector<std::string> hints;  // UTF-8
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class MonitorHints : public testing::TestWithParam<HintCase> {};

// Puts the monitor into the state of the case and compares the complete list of hints, so an extra
// hint fails as much as a missing one.
TEST_P(MonitorHints, ComeOnlyFromWhatWasSeen) {
  const HintCase& c = GetParam();
  // The monitor starts at second 1000 and Hints gets the present second, so 1000 + 60 means one
  // minute of running. A start other than 0 shows that the difference counts.
  ReceptionMonitor monitor(1000);
  monitor.SetListening(5514,
                       c.port_open ? "" : Sjis("UDPポート 5514 を開けません: 他のプログラムが使用中です"));
  for (const Reception outcome : c.seen) monitor.Record(outcome, "x", "192.168.0.1", At(0));
  std::vector<std::string> expected;
  for (const std::string& hint : c.hints) expected.push_back(Sjis(hint));
  // The phrase passed here is the one quoted in kPhraseHints, and the port 5514 set above is the
  // one named in kNothingHints. A change here has to be made in those texts too.
  EXPECT_EQ(calllog::Hints(monitor, 1000 + c.seconds_since_start, "SIP Call from"), expected);
}

const std::vector<std::string> kPortHints = {
    "UDPポートが開くまで受信できません。ポートを使っている他のプログラム (syslog サービスなど) を止めるか、",
    "ringcfg で別のポートを指定してください。ポートが空けば自動で開きます。"};
const std::vector<std::string> kNothingHints = {
    "起動してから何も受信していません。次を確かめてください。",
    "ルーターの設定: syslog host にこのPCのアドレスがあり、syslog info on になっているか。",
    "ファイアウォール: このプログラムの UDPポート 5514 の受信が許可されているか。"};
// Two hints, not three: the last two literals have no comma between them and join into one line.
const std::vector<std::string> kPhraseHints = {
    "データは届いていますが、検出文字列「SIP Call from」を含むものがありません。",
    "ringcfg のルーターの種類 (「その他」なら入力した文字列) "
    "が着信のメッセージと合っているか確かめてください。"};
const std::vector<std::string> kAllowFromHints = {
    "受信したデータはすべて、許可されていない送信元からでした。",
    "ringdex.ini の [SYSTEM] の ALLOWFROM に送信元のアドレスを加えてください。"};
// Shown as long as silence is still normal, before kQuietSeconds have passed.
const std::vector<std::string> kWaiting = {"まだ何も受信していません。ルーターからのデータを待っています。"};

// The rows fix the order of precedence. A closed port comes before everything else. With nothing
// received, the time decides, and exactly kQuietSeconds already counts as too long. One call
// silences the hints. Without a call, a single datagram lacking the phrase points to the phrase,
// even beside refused ones. Refused ones with none of these point to ALLOWFROM, also when some
// were dropped. Dropped ones alone give no hint.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorHints,
    testing::ValuesIn(std::vector<HintCase>{
        {"PortNotOpenComesFirst", false, {}, 600, kPortHints},
        {"PortNotOpenEvenWithDatagramsSeenBefore", false, {Reception::kNoPhrase}, 600, kPortHints},
        {"NothingYetInTheFirstMinutesIsWaiting", true, {}, 60, kWaiting},
        {"NothingJustBeforeTheQuietTimeIsWaiting", true, {}, calllog::kQuietSeconds - 1, kWaiting},
        {"NothingAfterTheQuietTimeIsTheRouterOrTheFirewall", true, {}, calllog::kQuietSeconds, kNothingHints},
        {"DatagramsButNoCallIsThePhrase",
         true,
         {Reception::kNoPhrase, Reception::kNoPhrase},
         600,
         kPhraseHints},
        {"NoCallSomeRefusedIsStillThePhrase",
         true,
         {Reception::kRefused, Reception::kNoPhrase},
         600,
         kPhraseHints},
        {"AllRefusedIsAllowFrom", true, {Reception::kRefused, Reception::kRefused}, 5, kAllowFromHints},
        {"RefusedAndDroppedIsAllowFrom",
         true,
         {Reception::kRefused, Reception::kDropped},
         5,
         kAllowFromHints},
        {"CallsComeNothingToHint",
         true,
         {Reception::kNoPhrase, Reception::kCall, Reception::kRefused},
         600,
         {}},
        {"OnlyDroppedIsNoHintOfThese", true, {Reception::kDropped}, 600, {}},
    }),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

}  // namespace
