// Which lines of the call list are call lines, and their numbers, read from
// the lines as the list and history.txt hold them; a number on its own, as
// the journal keeps it, read the same way.

#include "ringdex/call_line.h"

#include "history_test_support.h"
#include "ringdex/call_record.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <ostream>
#include <string>

namespace {

using testing_support::Sjis;

struct LineCase {
  const char* name;
  std::string line;                   // CP932
  std::optional<std::string> digits;  // none: no call line
  std::string written;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

std::vector<LineCase> LineCases() {
  return {
      {"Named", Sjis("2005/06/10 14:03:27 山田商店 03-1234-5678"), "0312345678", "03-1234-5678"},
      {"UnnamedWithAreaNote", Sjis("2005/06/10 14:03:27 0422-51-2345 >固定電話 武蔵野三鷹・国分寺局"), "0422512345",
       "0422-51-2345"},
      {"UnnamedWithoutNote", "2005/06/10 14:03:27 0312345678", "0312345678", "0312345678"},
      {"MobileNamed", Sjis("2005/06/10 14:03:27 佐藤　太郎 090-1234-5678"), "09012345678", "090-1234-5678"},
      {"FoundEntryWithoutAName", "2005/06/10 14:03:27  03-1234-5678", "0312345678", "03-1234-5678"},
      {"NameOfDigitsAndHyphens", "2005/06/10 14:03:27 110-1 03-1234-5678", "0312345678", "03-1234-5678"},
      {"NameBeginningWithAnAngleBracket", Sjis("2005/06/10 14:03:27 >山田 03-1234-5678"), "0312345678",
       "03-1234-5678"},
      {"HyphenInFrontWhereTheAreaSplitIsAtTheStart", "2005/06/10 14:03:27 -0312345678", "0312345678", "-0312345678"},
      // No calls.
      {"Withheld", Sjis("2005/06/10 14:03:27 非通知/表示圏外/公衆電話"), std::nullopt, ""},
      {"StartMarker", Sjis("2005/06/10 14:03:27 ----起動----"), std::nullopt, ""},
      {"StopMarker", Sjis("2005/06/10 14:03:27 ----終了----"), std::nullopt, ""},
      {"PhoneBookUpdate", Sjis("2005/06/10 14:03:27 ----電話帳更新[2005/06/10 12:00:00]版----"), std::nullopt, ""},
      {"NumberTheRouterSentWithLetters", "2005/06/10 14:03:27 03abc", std::nullopt, ""},
      {"NamedWithANumberOfLetters", Sjis("2005/06/10 14:03:27 山田 anonymous"), std::nullopt, ""},
      {"NothingAfterTheTime", "2005/06/10 14:03:27 ", std::nullopt, ""},
      {"OnlyHyphens", "2005/06/10 14:03:27 ----", std::nullopt, ""},
      {"NoTime", "0312345678", std::nullopt, ""},
      {"TimeWithOtherSeparators", "2005-06-10 14:03:27 0312345678", std::nullopt, ""},
      {"TimeWithoutItsSpace", "2005/06/10 14:03:270312345678", std::nullopt, ""},
      {"EmptyLine", "", std::nullopt, ""},
  };
}

class CallListLines : public testing::TestWithParam<LineCase> {};

TEST_P(CallListLines, AreKnownByTheirTextAndGiveTheirNumber) {
  const LineCase& c = GetParam();
  const std::optional<calllog::CallLineNumber> number = calllog::CallLineNumberOf(c.line);
  ASSERT_EQ(number.has_value(), c.digits.has_value());
  if (!number) return;
  EXPECT_EQ(number->digits, *c.digits);
  EXPECT_EQ(number->written, c.written);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallListLines, testing::ValuesIn(LineCases()),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A number on its own, as the journal keeps it, reads as the same number
// in a call line does; what is no number there is none on its own either.
TEST(ShownNumbers, ReadAsInACallLine) {
  for (const LineCase& c : LineCases()) {
    if (!c.digits) continue;
    SCOPED_TRACE(c.name);
    const std::optional<calllog::CallLineNumber> number = calllog::ShownNumberOf(c.written);
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->digits, *c.digits);
    EXPECT_EQ(number->written, c.written);
  }
  for (const std::string& text :
       {Sjis("非通知/表示圏外/公衆電話"), std::string("03abc"), std::string("anonymous"), std::string("----"),
        std::string(""), std::string("03-1234-5678 "), std::string("+81312345678")}) {
    EXPECT_FALSE(calllog::ShownNumberOf(text).has_value()) << text;
  }
}

// The lines as BuildCallLines makes them give back the number it was given.
TEST(CallLineNumbers, AreTheNumbersOfTheLinesTheLoggerWrites) {
  const std::tm when = history_test::LocalTime(2005, 6, 10, 0, 0, 0);
  struct Caller {
    std::string name;  // what the lookup gives, its space included
    std::string formatted;
    std::string note;
  };
  const Caller callers[] = {
      {Sjis("山田商店 "), "03-1234-5678", ""},
      {"", "03-1234-5678", Sjis(" >固定電話 東京局")},
      {"", "0312345678", ""},
      {" ", "03-1234-5678", ""},
  };
  for (const Caller& caller : callers) {
    const calllog::CallerIdentification identification{
        [&](std::string_view) { return caller.name; },
        [&](std::string_view) { return caller.formatted; },
        [&] { return caller.note; },
    };
    const auto lines =
        calllog::BuildCallLines("Detect call at bri1 from 0312345678/5", "Detect call at bri1 from", when, identification);
    ASSERT_TRUE(lines.has_value());
    const auto number = calllog::CallLineNumberOf(lines->list_line);
    ASSERT_TRUE(number.has_value()) << lines->list_line;
    EXPECT_EQ(number->digits, "0312345678") << lines->list_line;
    EXPECT_EQ(number->written, caller.formatted);
    // The journal's number of the call is the same.
    EXPECT_EQ(calllog::ShownNumberOf(lines->number).value_or(calllog::CallLineNumber{}).digits, "0312345678");
  }
  const auto withheld = calllog::BuildCallLines("Detect call at bri1 from ???", "Detect call at bri1 from", when,
                                                calllog::CallerIdentification{});
  ASSERT_TRUE(withheld.has_value());
  EXPECT_FALSE(calllog::CallLineNumberOf(withheld->list_line).has_value());
}

}  // namespace
