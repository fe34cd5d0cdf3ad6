/*
 * Checks the text that calllog::SearchMessage builds from a typed number and the name found for
 * it, without a window or a phone book. Each case holds both inputs and the expected message as
 * CP932 bytes, and one parameterized test compares them exactly. Too short an input gives the
 * fixed complaint, an empty name gives the not-found text, and otherwise the name is put between
 * the brackets as it came.
 */
#include "ringdex/phone_search.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Sjis;

struct MessageCase {
  const char* label;
  std::string typed;  // CP932
  std::string name;   // what the phone book lookup gave (CP932)
  std::string expected;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.label; }

class SearchMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SearchMessageTest, ReadsAsTheMessageBoxShowsIt) {
  const MessageCase& c = GetParam();
  EXPECT_EQ(calllog::SearchMessage(c.typed, c.name), c.expected);
}

const std::string kBad = Sjis("入力された電話番号が変ですよ(~_~)");

// The limit is ten. 電話番号1 counts 4 x 2 + 1 = 9 and is refused, while 電話番号帳 counts 10 and is
// searched. A leading space counts as one, so it lifts nine digits to ten. In +81-3-1234-5678 the
// country code counts as one and nine digits follow, which makes ten. The length is judged before
// the name: nine digits are refused even with a name given.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchMessageTest,
    ::testing::Values(
        MessageCase{"Empty", "", "", kBad},
        MessageCase{"NineBytesEvenWhenTheBookKnowsThem", "031234567", Sjis("山田 "), kBad},
        MessageCase{"NineBytesOfMixedWidth", Sjis("電話番号1"), "", kBad},
        MessageCase{"TenBytesFoundKeepsTheTrailingSpace", "0312345678", Sjis("山田商店 "),
                    Sjis("入力された番号[0312345678]の番号は\n\n[山田商店 ]でした")},
        MessageCase{"ElevenBytesNotFound", "09012345678", "",
                    Sjis("入力された番号[09012345678]の番号は\n\n[見つかりません]でした")},
        MessageCase{"ASingleSpaceNameIsAFoundEntry", "0312345678", " ",
                    Sjis("入力された番号[0312345678]の番号は\n\n[ ]でした")},
        MessageCase{"TenBytesOfDoubleByteCharactersAreSearched", Sjis("電話番号帳"), "",
                    Sjis("入力された番号[電話番号帳]の番号は\n\n[見つかりません]でした")},
        MessageCase{"TextIsTakenAsTypedWithItsSpaces", " 031234567", "",
                    Sjis("入力された番号[ 031234567]の番号は\n\n[見つかりません]でした")},
        // The digits count, not the hyphens and brackets; the message shows
        // the text as typed.
        MessageCase{"NineDigitsWithHyphensAreTooFew", "03-1234-567", "", kBad},
        MessageCase{"TenDigitsWithHyphensAreSearched", "03-1234-5678", Sjis("山田商店 "),
                    Sjis("入力された番号[03-1234-5678]の番号は\n\n[山田商店 ]でした")},
        MessageCase{"FullWidthDigitsCountOneEach", Sjis("０３１２３４５６７"), "", kBad},
        MessageCase{"CountryCodeCountsAsTheLeadingZero", "+81-3-1234-5678", "",
                    Sjis("入力された番号[+81-3-1234-5678]の番号は\n\n[見つかりません]でした")}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.label); });

}  // namespace
