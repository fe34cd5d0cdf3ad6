// From a datagram's text to the list line and the notice line, with the real
// caller identification reading fixture files in a temporary current folder.

#include "ringdex/call_record.h"
#include "ringdex/caller_id.h"
#include "ringdex/texts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::Sjis;

// The detect text most cases use, without a blank at its end. BuildCallLines wants one space after
// it, which is why the datagram texts below are put together with kPhrase instead.
constexpr std::string_view kRtx1000 = "Detect call at bri1 from";
// The detect text with the one blank that has to follow it in a datagram. What stands right after
// this blank is the number field.
const std::string kPhrase = std::string(kRtx1000) + " ";

// tm_year counts from 1900 and tm_mon from 0, so 105 and 5 give June 2005. List lines therefore
// begin with "2005/06/10 14:03:27 " and notice lines with "14:03 ".
std::tm SampleTime() {
  std::tm t{};
  t.tm_year = 2005 - 1900;
  t.tm_mon = 5;
  t.tm_mday = 10;
  t.tm_hour = 14;
  t.tm_min = 3;
  t.tm_sec = 27;
  return t;
}

// The real lookups, with a record of the numbers they were asked about.
class CallLinesTest : public testing::Test {
 protected:
  // The members are set up before this body runs, so the current folder is already in place when
  // the lookups later search for these names. With the two rows, 09012345678 has a name and
  // 0612345678 has none but falls under area 06 and prefix 061234, which gives 06-1234-5678 and
  // the note for that area.
  CallLinesTest() {
    testing_support::WriteBytes(dir_ / "teldic.txt", Sjis("09012345678,山田商店\r\n"));
    testing_support::WriteBytes(dir_ / "shigai.txt", Sjis("中央,06,061234,北町\r\n"));
    // Each of the three functions records its call before it answers, so calls_ shows the order
    // and also the exact number handed over.
    identification_.look_up_name = [this](std::string_view number) {
      calls_.push_back("name:" + std::string(number));
      return calllog::LookUpName(number);
    };
    // FormatNumber is handed note_ along with the number, and this is where the area note comes
    // from. The note for a number is thus there only after that number has been formatted.
    identification_.format_number = [this](std::string_view number) {
      calls_.push_back("format:" + std::string(number));
      return calllog::FormatNumber(number, note_);
    };
    // Gives back what the last format_number call left in note_. Asked before formatting, it would
    // give an empty note or the one of an earlier number.
    identification_.area_note = [this] {
      calls_.push_back("note");
      return note_;
    };
  }

  // Runs BuildCallLines with the fixed time and the recording lookups, so that a result depends
  // only on the text, the detect text and the fixture files.
  std::optional<calllog::CallLines> Build(std::string_view text, std::string_view detect = kRtx1000) {
    return calllog::BuildCallLines(text, detect, SampleTime(), identification_);
  }

  // Must stay ahead of cwd_, which is initialised from its path. Members are destroyed in reverse
  // order, so the guard also goes before the folder does.
  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard cwd_{dir_.path()};
  // Shared by format_number, which passes it on to be filled, and area_note, which reads it. Empty
  // at the start of each test, since every test gets its own fixture object.
  std::string note_;
  std::vector<std::string> calls_;
  calllog::CallerIdentification identification_;
};

struct LineCase {
  // Also becomes the end of the test's name, so it has to be unique within the list and made of
  // letters, digits and underscores only.
  const char* name;
  // The detect text as a setting would hold it, without the blank that has to follow it.
  std::string detect;
  std::string text;
  std::string list_line;
  std::string notice_line;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// CallLinesTest is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CallLines : public CallLinesTest, public testing::WithParamInterface<LineCase> {};

TEST_P(CallLines, AreBuiltFromTheNumberFieldAfterThePhrase) {
  const LineCase& c = GetParam();
  const auto lines = Build(c.text, c.detect);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->list_line, c.list_line);
  EXPECT_EQ(lines->notice_line, c.notice_line);
}

const std::string kWithheld(texts::kWithheld);

// A number ends at a slash, a blank, a control byte or after 20 bytes: the 23 digits
// 06123456789012345678999 keep 20 and show as 06-1234-56789012345678. The ISDN marker counts as
// withheld at the end of the text or before a blank or line feed, but not before a slash. An empty
// detect text leaves just the blank to search for, so "Jun 0612345678 x" is read from behind "Jun
// ". Two literals are split on purpose: question marks followed by a slash could form a trigraph,
// and \x7F would take the digit 1 into its escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallLines,
    testing::ValuesIn(std::vector<LineCase>{
        {"KnownCallerGetsNameAndHyphenatedNumber", std::string(kRtx1000),
         "<30>Jun 10 14:03:27 " + kPhrase + "09012345678/5",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"UnknownCallerGetsTheAreaNoteInTheListLineOnly", std::string(kRtx1000), kPhrase + "0612345678",
         Sjis("2005/06/10 14:03:27 06-1234-5678 >北町 中央局"), "14:03 06-1234-5678"},
        {"WithheldNumberAtTheEnd", std::string(kRtx1000), "x " + kPhrase + "???",
         "2005/06/10 14:03:27 " + kWithheld, "14:03 " + kWithheld},
        {"MarkerWithASlashIsNotWithheld", std::string(kRtx1000), kPhrase + "??" "?/1", "2005/06/10 14:03:27 ???",
         "14:03 ???"},
        {"MarkerFollowedByMoreWordsIsWithheld", std::string(kRtx1000), kPhrase + "??? x",
         "2005/06/10 14:03:27 " + kWithheld, "14:03 " + kWithheld},
        {"MarkerFollowedByALineFeedIsWithheld", std::string(kRtx1000), kPhrase + "???\n",
         "2005/06/10 14:03:27 " + kWithheld, "14:03 " + kWithheld},
        {"FieldIsCutAtTheFirstSlash", std::string(kRtx1000), kPhrase + "0612345678/2/3",
         Sjis("2005/06/10 14:03:27 06-1234-5678 >北町 中央局"), "14:03 06-1234-5678"},
        {"FieldHoldsAtMost20Bytes", std::string(kRtx1000), kPhrase + "06123456789012345678999",
         Sjis("2005/06/10 14:03:27 06-1234-56789012345678 >北町 中央局"), "14:03 06-1234-56789012345678"},
        {"NumberEndsBeforeFurtherWords", std::string(kRtx1000), kPhrase + "09012345678 to 0612345678 by 64k",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"NumberEndsAtTheLineFeedASyslogSenderAdds", std::string(kRtx1000), kPhrase + "09012345678\n",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"NumberEndsAtCarriageReturnAndLineFeed", std::string(kRtx1000), kPhrase + "09012345678\r\n",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"NumberEndsAtATab", std::string(kRtx1000), kPhrase + "09012345678\tx",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"NumberEndsAtAnEscapeByte", std::string(kRtx1000), kPhrase + "09012345678\x1B[0m",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"NumberEndsAtADeleteByte", std::string(kRtx1000), kPhrase + "09012345678\x7F" "1",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"ControlByteBeforeTheSlashEndsTheNumberFirst", std::string(kRtx1000), kPhrase + "0612345678\n/5",
         Sjis("2005/06/10 14:03:27 06-1234-5678 >北町 中央局"), "14:03 06-1234-5678"},
        {"PhraseEndingTheTextGivesAnEmptyNumber", std::string(kRtx1000), "x " + kPhrase,
         "2005/06/10 14:03:27 ", "14:03 "},
        {"FirstOfTwoPhrasesCounts", std::string(kRtx1000), kPhrase + "111/ " + kPhrase + "09012345678",
         "2005/06/10 14:03:27 111", "14:03 111"},
        {"EmptyDetectTextMakesTheFirstSpaceThePhrase", "", "Jun 0612345678 x",
         Sjis("2005/06/10 14:03:27 06-1234-5678 >北町 中央局"), "14:03 06-1234-5678"},
        {"RouterOfTheOtherSeries", "InComing Call from", "InComing Call from 09012345678",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"SipLineIsNamedAndHyphenated", "SIP Call from",
         "<190>[SIP] SIP Call from [sip:09012345678@192.168.0.1] to [sip:10@192.168.0.1].",
         Sjis("2005/06/10 14:03:27 山田商店 090-1234-5678"), Sjis("14:03 山田商店 090-1234-5678")},
        {"SipLineFromAbroadInJapanIsNational", "SIP Call from", "SIP Call from <tel:+81612345678>",
         Sjis("2005/06/10 14:03:27 06-1234-5678 >北町 中央局"), "14:03 06-1234-5678"},
        {"AnonymousSipCallerIsWithheld", "SIP Call from", "SIP Call from [sip:anonymous@192.168.0.1] to [sip:10@x]",
         "2005/06/10 14:03:27 " + kWithheld, "14:03 " + kWithheld},
        {"AnonymousInCapitalsIsWithheld", "SIP Call from", "SIP Call from [sip:Anonymous@192.168.0.1]",
         "2005/06/10 14:03:27 " + kWithheld, "14:03 " + kWithheld},
        {"QuestionMarksAsAUserPartAreNotWithheld", "SIP Call from", "SIP Call from [sip:???@192.168.0.1]",
         "2005/06/10 14:03:27 ???", "14:03 ???"},
        {"AnonymousAsAnIsdnFieldIsNotWithheld", std::string(kRtx1000), kPhrase + "anonymous",
         "2005/06/10 14:03:27 anonymous", "14:03 anonymous"},
        {"LineFeedRightAfterThePhraseGivesAnEmptyNumber", std::string(kRtx1000), kPhrase + "\n0612345678",
         "2005/06/10 14:03:27 ", "14:03 "},
    }),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The number field after the phrase: the user part of a sip: or tel: address,
// else the 20-byte field as the ISDN routers give it.
struct FieldCase {
  const char* name;
  // Starts behind the phrase and its blank, since ReadNumberField does not look for the phrase
  // itself.
  std::string after_phrase;
  std::string number;
  // Decides which mark means a withheld caller: "anonymous" counts only when this is true, the
  // three question marks only when it is false.
  bool address;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class NumberFields : public testing::TestWithParam<FieldCase> {};

TEST_P(NumberFields, AreTheUserPartOfAnAddressOrTheFieldAsBefore) {
  const FieldCase& c = GetParam();
  const calllog::NumberField field = calllog::ReadNumberField(c.after_phrase);
  EXPECT_EQ(field.text, c.number);
  EXPECT_EQ(field.address, c.address);
}

// An address may open with one [ or <, and its scheme is read in either case. +81 turns into 0, so
// +81312345678 becomes 0312345678, while other country codes stay. The 64-byte limit includes the
// scheme: "sip:" takes 4 and leaves 60 of the 70 ones. Without an address the field stops at a
// blank or after 20 bytes, as in "x[sip:0312345678@192". A slash is still in the field here;
// "0312345678/1" is cut only later, when the call lines are built.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFields,
    testing::ValuesIn(std::vector<FieldCase>{
        {"YamahaSipLineInBrackets", "[sip:0312345678@192.168.0.1] to [sip:10@192.168.0.1].", "0312345678", true},
        {"AngleBracketsEndAtAParameter", "<sip:0312345678;user=phone@example.jp>", "0312345678", true},
        {"AngleBracketsEndAtTheirClose", "<sip:0312345678>;tag=1", "0312345678", true},
        {"BareAddressEndsAtTheHost", "sip:09012345678@ntt-east.ne.jp", "09012345678", true},
        {"TelWithJapanCountryCodeBecomesNational", "tel:+81312345678", "0312345678", true},
        {"SipWithJapanCountryCodeBecomesNational", "[sip:+819012345678@192.168.0.1]", "09012345678", true},
        {"OtherCountryCodeStaysAsItIs", "tel:+12025550100", "+12025550100", true},
        {"SchemeInCapitals", "[SIP:0312345678@192.168.0.1]", "0312345678", true},
        {"UserPartLongerThanTheTwentyByteField", "[sip:031234567890123456789012@h]", "031234567890123456789012",
         true},
        {"AddressReadUpToSixtyFourBytes", "sip:" + std::string(70, '1'), std::string(60, '1'), true},
        {"UserPartEndsAtABlank", "sip:0312 345678@h", "0312", true},
        {"AnonymousCallerIsReadAsAnyUserPart", "[sip:anonymous@anonymous.invalid]", "anonymous", true},
        {"EmptyUserPart", "[sip:@192.168.0.1]", "", true},
        {"NumberRightAfterThePhrase", "0312345678/1 by 64k", "0312345678/1", false},
        {"SipInsideALongerFieldIsNoAddress", "x[sip:0312345678@192.168.0.1]", "x[sip:0312345678@192", false},
        {"BracketAloneIsNoAddress", "[0312345678]", "[0312345678]", false},
        {"OtherSchemeIsNoAddress", "sips:0312345678@h", "sips:0312345678@h", false},
        {"FieldStillTwentyBytes", "031234567890123456789", "03123456789012345678", false},
    }),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// Has no detect text of its own, because these cases are all run against the default one.
struct MissCase {
  const char* name;
  std::string text;
};

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class TextsWithoutThePhrase : public CallLinesTest, public testing::WithParamInterface<MissCase> {};

TEST_P(TextsWithoutThePhrase, AreNoCall) {
  EXPECT_FALSE(Build(GetParam().text).has_value());
  // The phrase has to be found before anything is looked up, so an ordinary log line costs no
  // reading of the phone book.
  EXPECT_TRUE(calls_.empty());
}

// The phrase must match whole, in its exact letter case, and be followed by a real space; a tab
// does not do.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextsWithoutThePhrase,
    testing::ValuesIn(std::vector<MissCase>{
        {"OtherLogLine", "<30>Jun 10 14:03:27 BRI[1] Disconnected"},
        {"EmptyText", ""},
        {"WrongLetterCase", "detect call at bri1 from 0612345678"},
        {"NoSpaceAfterThePhrase", std::string(kRtx1000) + "0612345678"},
        {"TabInsteadOfTheSpace", std::string(kRtx1000) + "\t0612345678"},
        {"PhraseCutShort", "Detect call at bri1 fro 0612345678"},
    }),
    [](const testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

// The parts the journal keeps, as the list line shows them.
struct PartsCase {
  const char* name;
  std::string text;
  // The number as shown, with its hyphens, or the withheld text when there is no number.
  std::string number;
  // The name without the blank that separates it from the number in the list line.
  std::string caller;
  // The note without the " >" that opens it in the list line, and empty where that line shows no
  // note.
  std::string area;
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class CallParts : public CallLinesTest, public testing::WithParamInterface<PartsCase> {};

TEST_P(CallParts, AreTheNumberTheNameAndTheAreaNoteOfTheListLine) {
  const PartsCase& c = GetParam();
  const auto lines = Build(c.text);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->number, c.number);
  EXPECT_EQ(lines->name, c.caller);
  EXPECT_EQ(lines->area, c.area);
}

// 0399998888 is in neither fixture file, so it stays without hyphens and has no name or note. For
// a withheld caller the text goes into the number, and the other two parts stay empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallParts,
    testing::ValuesIn(std::vector<PartsCase>{
        {"KnownCallerWithoutTheTrailingBlank", kPhrase + "09012345678/5", "090-1234-5678", Sjis("山田商店"), ""},
        {"UnknownCallerWithTheNoteWithoutItsOpening", kPhrase + "0612345678", "06-1234-5678", "",
         Sjis("北町 中央局")},
        {"UnknownCallerWithoutANote", kPhrase + "0399998888", "0399998888", "", ""},
        {"WithheldCaller", kPhrase + "???", kWithheld, "", ""},
    }),
    [](const testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

// The order matters because formatting is what fills the note. The numbers asked about also show
// that "/5" is cut off before the first lookup.
TEST_F(CallLinesTest, AsksForTheNameThenTheFormatThenTheNoteOfTheCutNumber) {
  ASSERT_TRUE(Build(kPhrase + "0612345678/5").has_value());
  EXPECT_EQ(calls_, (std::vector<std::string>{"name:0612345678", "format:0612345678", "note"}));
}

TEST_F(CallLinesTest, WithheldCallerIsNeitherLookedUpNorFormatted) {
  // A leftover from an earlier call: if the note were asked for here, it would turn up in the list
  // line.
  note_ = "stale";
  const auto lines = Build(kPhrase + "???");
  ASSERT_TRUE(lines.has_value());
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(lines->list_line.find("stale"), std::string::npos);
}

TEST_F(CallLinesTest, KnownCallerLeavesTheAreaNoteOut) {
  // Replaces the fixture's phone book before the call is built. 0612345678 has an area note in the
  // other cases, so its absence here comes from the name alone.
  testing_support::WriteBytes(dir_ / "teldic.txt", Sjis("0612345678,鈴木\r\n"));
  const auto lines = Build(kPhrase + "0612345678");
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->list_line, Sjis("2005/06/10 14:03:27 鈴木 06-1234-5678"));
}

TEST_F(CallLinesTest, DatagramWithAZeroByteIsReadOnlyUpToIt) {
  // The zero byte is added as a string of length one, because appending it as a literal would add
  // nothing. Without the cut the text would go on with a second phrase and number.
  const std::string datagram = kPhrase + "09012345678" + std::string(1, '\0') + kPhrase + "0612345678";
  const std::string text = calllog::DatagramText(datagram.data(), datagram.size());
  const auto lines = Build(text);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->notice_line, Sjis("14:03 山田商店 090-1234-5678"));
}

TEST_F(CallLinesTest, PhraseAfterAZeroByteIsNotSeen) {
  // Only "x" is left in front of the zero byte, so there is no phrase to find and no call.
  const std::string datagram = "x" + std::string(1, '\0') + kPhrase + "0612345678";
  EXPECT_FALSE(Build(calllog::DatagramText(datagram.data(), datagram.size())).has_value());
}

struct DatagramCase {
  const char* name;
  std::string buffer;
  // The bytes received, which may be fewer than the buffer holds; what lies behind them must not
  // get into the text.
  std::size_t count;
  std::string expected;
};

void PrintTo(const DatagramCase& c, std::ostream* os) { *os << c.name; }

class DatagramTexts : public testing::TestWithParam<DatagramCase> {};

TEST_P(DatagramTexts, EndAtTheCountOrTheFirstZeroByte) {
  const DatagramCase& c = GetParam();
  EXPECT_EQ(calllog::DatagramText(c.buffer.data(), c.count), c.expected);
}

// Texts with zero bytes are given their length, since std::string would otherwise end them at the
// first one. The two characters of the last case take 4 bytes in CP932, and bytes above 0x7F do
// not end the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatagramTexts,
    testing::ValuesIn(std::vector<DatagramCase>{
        {"WholeBuffer", "abc", 3, "abc"},
        {"OnlyTheReceivedCount", "abcdef", 3, "abc"},
        {"UpToTheFirstZeroByte", std::string("ab\0cd\0e", 7), 7, "ab"},
        {"LeadingZeroByteGivesNothing", std::string("\0abc", 4), 4, ""},
        {"NothingReceived", "abc", 0, ""},
        {"HighBytesKept", Sjis("着信"), 4, Sjis("着信")},
    }),
    [](const testing::TestParamInfo<DatagramCase>& info) { return std::string(info.param.name); });

struct TimeCase {
  const char* name;
  // Written as on a calendar, with the full year and months from 1; the test converts them to what
  // std::tm holds.
  int year, month, day, hour, minute, second;
  const char* expected;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class Timestamps : public testing::TestWithParam<TimeCase> {};

TEST_P(Timestamps, HaveFixedSeparatorsAndTwoDigitFields) {
  const TimeCase& c = GetParam();
  std::tm t{};
  t.tm_year = c.year - 1900;
  t.tm_mon = c.month - 1;
  t.tm_mday = c.day;
  t.tm_hour = c.hour;
  t.tm_min = c.minute;
  t.tm_sec = c.second;
  EXPECT_EQ(calllog::Timestamp(t), c.expected);
}

// The cases cover padding of one-digit fields, an hour above 12 and midnight as 00, so neither a
// 12-hour clock nor a missing zero would pass.
INSTANTIATE_TEST_SUITE_P(Cases, Timestamps,
                         testing::ValuesIn(std::vector<TimeCase>{
                             {"SmallFieldsGetALeadingZero", 2005, 6, 1, 4, 3, 7, "2005/06/01 04:03:07"},
                             {"AfternoonIsOnA24HourClock", 1999, 12, 31, 23, 59, 58, "1999/12/31 23:59:58"},
                             {"Midnight", 2030, 1, 2, 0, 0, 0, "2030/01/02 00:00:00"},
                         }),
                         [](const testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

}  // namespace
