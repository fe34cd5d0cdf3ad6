// Finding calls: the search by a part of a name or of a number as people
// type it, the periods of days, and the list of calls the journal window
// shows with a new call coming on top.

#include "ringdex/journal_filter.h"

#include "history_test_support.h"
#include "ringdex/journal_list.h"
#include "ringdex/texts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using calllog::JournalCall;
using calllog::JournalPeriod;
using testing_support::Sjis;

const JournalCall kYamada{"2025/03/04", "09:05:07", "03-1234-5678", Sjis("山田商店 ABC"), ""};
const JournalCall kUnknown{"2025/03/04", "09:06:00", "06-2222-3333", "", Sjis("北町 中央局")};
const JournalCall kWithheld{"2025/03/04", "09:07:00", std::string(texts::kWithheld), "", ""};
const JournalCall kPlain{"2025/03/04", "09:08:00", "0120555666", Sjis("ソフト開発"), ""};

struct SearchCase {
  const char* name;
  std::string typed;               // UTF-8, made CP932 as the box gives it
  std::vector<std::string> found;  // the numbers of the calls found
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheCallsByAPartOfTheNameOrTheNumber) {
  const calllog::JournalSearch search(Sjis(GetParam().typed));
  std::vector<std::string> found;
  for (const JournalCall& call : {kYamada, kUnknown, kWithheld, kPlain}) {
    if (search.Matches(call)) found.push_back(call.number);
  }
  EXPECT_EQ(found, GetParam().found);
}

const std::string kWithheldNumber(texts::kWithheld);

INSTANTIATE_TEST_SUITE_P(
    Typed, Search,
    ::testing::Values(
        SearchCase{"NothingFindsAll", "", {"03-1234-5678", "06-2222-3333", kWithheldNumber, "0120555666"}},
        SearchCase{
            "BlanksAloneFindAll", " 　", {"03-1234-5678", "06-2222-3333", kWithheldNumber, "0120555666"}},
        SearchCase{"PartOfAName", "商店", {"03-1234-5678"}},
        SearchCase{"PartOfANameAmongBlanks", " 山田　", {"03-1234-5678"}},
        SearchCase{"LettersInEitherCase", "abc", {"03-1234-5678"}},
        SearchCase{"DigitsWithoutTheHyphens", "0312", {"03-1234-5678"}},
        SearchCase{"DigitsAcrossAHyphen", "45678", {"03-1234-5678"}},
        SearchCase{"NumberWithItsHyphens", "03-1234", {"03-1234-5678"}},
        SearchCase{"HyphensWhereTheNumberHasNone", "0120-555", {"0120555666"}},
        SearchCase{"FullWidthDigits", "０６２２", {"06-2222-3333"}},
        SearchCase{"TheHyphenAnInputMethodGives", "０３ー１２３４", {"03-1234-5678"}},
        SearchCase{"TheWithheldText", "非通知", {kWithheldNumber}},
        SearchCase{"DigitsNoNumberHolds", "999", {}}, SearchCase{"TheAreaIsNoName", "北町", {}},
        // ソ is 0x83 0x5C: a backslash typed finds no half of it.
        SearchCase{"NoMatchInsideATwoByteCharacter", "\\", {}},
        // 商 is 0x8F 0xA4, 店 0x93 0x58: "X" (0x58) is no half of 店 either.
        SearchCase{"NoLetterInsideATwoByteCharacter", "x", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Search, DigitsOfANumberAreWhatIsCopied) {
  EXPECT_EQ(calllog::NumberDigits("03-1234-5678"), "0312345678");
  EXPECT_EQ(calllog::NumberDigits("+81-3-1234"), "8131234");
  EXPECT_EQ(calllog::NumberDigits(kWithheldNumber), "");
}

struct PeriodCase {
  const char* name;
  JournalPeriod period;
  std::tm today;
  std::string start;
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class Period : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(Period, BeginsOnItsFirstDate) {
  EXPECT_EQ(calllog::PeriodStart(GetParam().period, GetParam().today), GetParam().start);
}

using history_test::LocalTime;

INSTANTIATE_TEST_SUITE_P(
    Days, Period,
    ::testing::Values(
        PeriodCase{"Today", JournalPeriod::kToday, LocalTime(2025, 3, 4, 23, 59, 59), "2025/03/04"},
        PeriodCase{"PastWeekIsTodayAndSixDaysBefore", JournalPeriod::kPastWeek,
                   LocalTime(2025, 3, 10, 0, 0, 1), "2025/03/04"},
        PeriodCase{"PastWeekIntoTheMonthBefore", JournalPeriod::kPastWeek, LocalTime(2025, 3, 2, 8, 0, 0),
                   "2025/02/24"},
        PeriodCase{"PastWeekIntoALeapFebruary", JournalPeriod::kPastWeek, LocalTime(2024, 3, 2, 8, 0, 0),
                   "2024/02/25"},
        PeriodCase{"PastWeekIntoTheYearBefore", JournalPeriod::kPastWeek, LocalTime(2026, 1, 3, 8, 0, 0),
                   "2025/12/28"},
        PeriodCase{"ThisMonth", JournalPeriod::kThisMonth, LocalTime(2025, 3, 31, 8, 0, 0), "2025/03/01"},
        PeriodCase{"All", JournalPeriod::kAll, LocalTime(2025, 3, 4, 8, 0, 0), ""}),
    [](const auto& info) { return std::string(info.param.name); });

JournalCall On(std::string date, std::string number) {
  return {std::move(date), "10:00:00", std::move(number), "", ""};
}

TEST(JournalFilter, TakesThePeriodAndTheSearchTogether) {
  const calllog::JournalFilter filter{calllog::JournalSearch("03"), "2025/03/01"};
  EXPECT_TRUE(filter.Matches(On("2025/03/01", "03-1111-2222")));
  EXPECT_TRUE(filter.Matches(On("2025/04/01", "03-1111-2222")));
  EXPECT_FALSE(filter.Matches(On("2025/02/28", "03-1111-2222")));
  EXPECT_FALSE(filter.Matches(On("2025/03/02", "06-1111-2222")));
}

std::vector<std::string> ShownNumbers(const calllog::JournalList& list) {
  std::vector<std::string> numbers;
  for (std::size_t row = 0; row < list.ShownCount(); ++row) numbers.push_back(list.Shown(row).number);
  return numbers;
}

TEST(JournalList, ShowsWhatTheFilterLetsThroughNewestFirstWithNewCallsOnTop) {
  calllog::JournalList list;
  list.Load({On("2025/03/03", "03-3333"), On("2025/03/02", "06-2222"), On("2025/03/01", "03-1111")});
  EXPECT_EQ(ShownNumbers(list), (std::vector<std::string>{"03-3333", "06-2222", "03-1111"}));

  list.SetFilter({calllog::JournalSearch("03"), ""});
  EXPECT_EQ(ShownNumbers(list), (std::vector<std::string>{"03-3333", "03-1111"}));
  EXPECT_EQ(list.TotalCount(), 3u);

  EXPECT_TRUE(list.AddNewest(On("2025/03/04", "03-4444")));
  EXPECT_FALSE(list.AddNewest(On("2025/03/04", "06-5555")));
  EXPECT_EQ(ShownNumbers(list), (std::vector<std::string>{"03-4444", "03-3333", "03-1111"}));
  EXPECT_EQ(list.TotalCount(), 5u);

  list.SetFilter({calllog::JournalSearch(""), "2025/03/03"});
  EXPECT_EQ(ShownNumbers(list), (std::vector<std::string>{"06-5555", "03-4444", "03-3333"}));

  // Loaded again, under the same filter.
  list.Load({On("2025/03/05", "03-6666"), On("2025/03/01", "03-1111")});
  EXPECT_EQ(ShownNumbers(list), (std::vector<std::string>{"03-6666"}));
}

}  // namespace
