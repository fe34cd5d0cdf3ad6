// A datagram's way to the call's lines without a toolkit: the sender check
// and what is said of refused senders, the trim of the list, the datagram's
// text, the per-call copy of the master phone book and the call itself.

#include "ringdex/call_intake.h"

#include "history_test_support.h"
#include "platform/cp932.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::Sjis;
using testing_support::WriteBytes;

// The two sample datagrams share their head up to "[ISDN] "; only kCall holds the phrase that
// IntakeAllowing sets as detect_text, so kOther stands for whatever else a router logs. In kCall
// the caller is followed by "/5" and by a second number after "to", and neither may end up in the
// caller's number.
const std::string kCall = "<190>rtx1000: [ISDN] Detect call at bri1 from 0312345678/5 to 0300000000/1";
const std::string kOther = "<190>rtx1000: [ISDN] Disconnect bri1";

// The networks callback hands back an empty value, so the results don't depend on the interfaces
// of the machine that runs the test. Tests that copy no phone book leave the last two arguments
// empty.
calllog::CallIntake IntakeAllowing(std::string allow_from, std::string master_dir = {},
                                   fs::path phone_book_copy = {}) {
  return calllog::CallIntake({.detect_text = "Detect call at bri1 from",
                              .master_dir = std::move(master_dir),
                              .phone_book_copy = std::move(phone_book_copy),
                              .allow_from = std::move(allow_from)},
                             [] { return calllog::SenderFilter::Networks{}; });
}

// A refused sender is named on standard error once for its other datagrams
// and once for its calls; the user sees a balloon for its first call only.
TEST(CallIntake, RefusedSenderIsNamedOnceAndTheUserShownItsFirstCall) {
  calllog::CallIntake intake = IntakeAllowing("192.0.2.1");
  EXPECT_TRUE(intake.Accepts("192.0.2.1"));
  // Everything below is about a refused sender, so the test ends here if this one is let in.
  ASSERT_FALSE(intake.Accepts("198.51.100.7"));

  // The datagram that is no call comes first on purpose: its line on standard error must not use
  // up the one that the sender's first call is due.
  const calllog::CallIntake::Refusal other = intake.Refuse("198.51.100.7", kOther);
  EXPECT_NE(other.error_line.find("198.51.100.7"), std::string::npos) << other.error_line;
  EXPECT_EQ(other.balloon, "");
  EXPECT_EQ(intake.Refuse("198.51.100.7", kOther).error_line, "");

  const calllog::CallIntake::Refusal call = intake.Refuse("198.51.100.7", kCall);
  EXPECT_NE(call.error_line.find("Call from 198.51.100.7"), std::string::npos) << call.error_line;
  EXPECT_EQ(call.balloon, Sjis("送信元 198.51.100.7 からの着信は記録されませんでした。"
                               "記録するには ringdex.ini の ALLOWFROM にこのアドレスを加えてください。"));
  // An empty string means there is nothing to report; the intake itself remembers which senders it
  // has named, so the same object has to serve all these refusals.
  const calllog::CallIntake::Refusal again = intake.Refuse("198.51.100.7", kCall);
  EXPECT_EQ(again.error_line, "");
  EXPECT_EQ(again.balloon, "");
  // Another sender is its own.
  EXPECT_FALSE(intake.Refuse("198.51.100.8", kCall).balloon.empty());
}

TEST(CallIntake, UnreadableAllowFromEntriesAreNamedInOneBalloonAndALineEach) {
  const calllog::CallIntake::UnreadableEntries unreadable =
      IntakeAllowing("192.0.2.1, 010.0.0.1, router").Unreadable();
  EXPECT_EQ(unreadable.balloon, Sjis("ringdex.ini の ALLOWFROM の「010.0.0.1」「router」は読めないため使われません。"));
  ASSERT_EQ(unreadable.error_lines.size(), 2u);
  EXPECT_EQ(unreadable.error_lines[0],
            "ALLOWFROM in ringdex.ini: the entry \"010.0.0.1\" cannot be read and is ignored");

  const calllog::CallIntake::UnreadableEntries none = IntakeAllowing("192.0.2.1").Unreadable();
  EXPECT_EQ(none.balloon, "");
  EXPECT_TRUE(none.error_lines.empty());
}

// The list keeps its lines up to index 99 and one new call on top: each
// datagram drops the line at index 100, and only that one.
struct TrimCase {
  const char* name;
  std::size_t lines_before;
  // What Trim returns: whether the list is to be scrolled to its top. It is true from 100 lines
  // on, even where no line is dropped.
  bool back_to_top;
  std::size_t lines_after;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

class CallIntakeTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(CallIntakeTrim, DropsTheLineAtIndexOneHundredOnly) {
  const TrimCase& c = GetParam();
  LineList lines;
  // Each line carries its first index in its text, so the lines left over tell which one was
  // removed.
  for (std::size_t i = 0; i < c.lines_before; ++i) lines.Insert(i, "line " + std::to_string(i));

  EXPECT_EQ(calllog::CallIntake::Trim(lines), c.back_to_top);

  ASSERT_EQ(lines.Count(), c.lines_after);
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    const std::size_t was = i < 100 ? i : i + 1;
    EXPECT_EQ(lines[i], "line " + std::to_string(was)) << "at " << i;
  }
}

// With 100 lines the last index is 99, so nothing is dropped, yet the result is already true. 150
// lines become 149, not 100: a long history shrinks by one line per call of Trim.
INSTANTIATE_TEST_SUITE_P(Sizes, CallIntakeTrim,
                         ::testing::Values(TrimCase{"Empty", 0, false, 0},
                                           TrimCase{"NinetyNineLines", 99, false, 99},
                                           TrimCase{"HundredLines", 100, true, 100},
                                           TrimCase{"HundredAndOneLines", 101, true, 100},
                                           TrimCase{"LongHistory", 150, true, 149}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  std::string buffer;
  // The count the read gave back, negative when it failed; number_bytes is the count announced
  // beforehand. The smaller of the two limits the text.
  int read;
  int number_bytes;
  std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class CallIntakeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CallIntakeText, IsTheBytesReadUpToTheFirstZero) {
  const TextCase& c = GetParam();
  std::string buffer = c.buffer;
  // The rest of the buffer is filled with 'x' instead of zeros, so a text that runs past its count
  // shows up as extra letters and isn't cut short by a zero.
  buffer.resize(calllog::kDatagramBytes, 'x');
  EXPECT_EQ(calllog::CallIntake::Text(buffer.data(), c.read, c.number_bytes), c.text);
}

// The zero-byte case gives its length of 5 explicitly, since a string built from the bare literal
// would end at the zero and lose "cd". In the last case both counts are 5000, so only the buffer's
// own size can limit the text.
INSTANTIATE_TEST_SUITE_P(
    Reads, CallIntakeText,
    ::testing::Values(TextCase{"AllRead", "abc", 3, 3, "abc"},
                      TextCase{"FewerAnnouncedThanRead", "abcdef", 6, 4, "abcd"},
                      TextCase{"FewerReadThanAnnounced", "abcdef", 2, 6, "ab"},
                      TextCase{"ReadFailed", "abc", -1, 3, ""},
                      TextCase{"StopsAtAZeroByte", std::string("ab\0cd", 5), 5, 5, "ab"},
                      TextCase{"NoMoreThanTheBuffer", "", 5000, 5000, std::string(calllog::kDatagramBytes, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

// The per-call refresh copies the master only while it is on, and again
// once the master changed; the manual update copies whatever it finds.
TEST(CallIntake, CopiesTheMasterPerCallOnlyWhileTheRefreshIsOn) {
  const testing_support::TempDir master;
  const testing_support::TempDir program;
  const fs::path copy = program.path() / "teldic.txt";
  WriteBytes(master.path() / "teldic.txt", "0312345678,a\n");
  calllog::CallIntake intake = IntakeAllowing("", cp932::FromPath(master.path()), copy);

  // With the refresh off, not even a missing copy is created.
  intake.CopyForCall(false);
  EXPECT_FALSE(fs::exists(copy));
  intake.CopyForCall(true);
  // The master was written with bare line feeds and the copy has CR LF: copying rewrites the line
  // ends, so the two files need not be equal byte for byte.
  EXPECT_EQ(ReadBytes(copy), "0312345678,a\r\n");

  WriteBytes(master.path() / "teldic.txt", "0312345678,b\n0399999999,c\n");
  intake.CopyForCall(true);
  EXPECT_EQ(ReadBytes(copy), "0312345678,b\r\n0399999999,c\r\n");

  // The master is unchanged since the last copy; only the copy differs. CopyMaster replaces it all
  // the same, so edits made in the copy are lost.
  WriteBytes(copy, "edited here\r\n");
  EXPECT_EQ(intake.CopyMaster(), calllog::MasterPhoneBookCopier::Result::kCopied);
  EXPECT_EQ(ReadBytes(copy), "0312345678,b\r\n0399999999,c\r\n");
}

TEST(CallIntake, GivesTheCallsLinesOnlyForADatagramWithTheDetectPhrase) {
  const calllog::CallIntake intake = IntakeAllowing("");
  const std::tm now = history_test::LocalTime(2005, 6, 10, 14, 3, 27);
  // Declared before the callbacks, which hold it by reference. It keeps its own strings, not
  // views, so the numbers can still be compared after the call.
  std::vector<std::string> looked_up;
  // The lookup's name ends in a blank of its own, and the formatter adds the brackets, which shows
  // in the expected lines where each part comes from. The third callback gives an empty text that
  // leaves no mark in them.
  const calllog::CallerIdentification identification{
      [&](std::string_view number) {
        looked_up.emplace_back(number);
        return std::string("Yamada ");
      },
      [](std::string_view number) { return "(" + std::string(number) + ")"; },
      [] { return std::string(); },
  };

  EXPECT_FALSE(intake.Call(kOther, now, identification));
  EXPECT_TRUE(looked_up.empty()) << "looked up a datagram that is no call";

  const std::optional<calllog::CallLines> call = intake.Call(kCall, now, identification);
  ASSERT_TRUE(call);
  // Both lines come from the same time and caller: the list has the date and the seconds, the
  // notice only hour and minute.
  EXPECT_EQ(call->list_line, "2005/06/10 14:03:27 Yamada (0312345678)");
  EXPECT_EQ(call->notice_line, "14:03 Yamada (0312345678)");
  // One lookup serves both lines, and it gets the bare number, without the "/5" behind it.
  EXPECT_EQ(looked_up, std::vector<std::string>{"0312345678"});
}

}  // namespace
