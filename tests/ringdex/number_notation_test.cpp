// Numbers as people write them: where a notation of a number ends, and what
// a typed text stands for.

#include "ringdex/number_notation.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using testing_support::Sjis;

// Checks two readings of hand-written phone numbers, each with its own table. The first asks where
// in a text the notation of a known number ends, and compares what is left from that offset on.
// The second has no number to compare with: it reduces a typed text to its digits and keeps the
// characters that belong to no notation. Both work on CP932 bytes, so Japanese literals pass
// through Sjis before the call.
struct NotationCase {
  const char* name;
  std::string text;  // CP932
  std::string number;
  // An empty string is a match that reaches the end of the text, which is not the same as
  // std::nullopt.
  std::optional<std::string> rest;  // what follows the notation; nothing: no match
};

// Without this, googletest would print the struct as raw bytes in its failure messages.
void PrintTo(const NotationCase& c, std::ostream* os) { *os << c.name; }

// +81 stands for one leading zero, so +81-45-123-4567 is 0451234567, but +81-312345678 is not
// 8312345678. A dash after the last digit still belongs to the notation, while a further digit
// makes it another number: 03-1234-56789 does not match 0312345678.
std::vector<NotationCase> NotationCases() {
  return {
      {"Hyphens", "03-1234-5678,x", "0312345678", ",x"},
      {"Brackets", "(03)1234-5678,x", "0312345678", ",x"},
      {"FullWidthDigitsAndBrackets", Sjis("０６（１２３４）５６７８,大阪支店"), "0612345678", Sjis(",大阪支店")},
      {"FullWidthHyphenDashAndLongVowelMark", Sjis("045－123‐4567ー,x"), "0451234567", ",x"},
      {"CountryCodeWithHyphen", "+81-45-123-4567,x", "0451234567", ",x"},
      {"CountryCodeWithoutHyphen", "+81451234567,x", "0451234567", ",x"},
      {"CountryCodeAndBrackets", "+81(3)1234-5678,x", "0312345678", ",x"},
      {"PlainDigits", "0312345678,x", "0312345678", ",x"},
      {"NothingAfterTheNumber", "03-1234-5678", "0312345678", ""},
      {"TrailingHyphenIsPartOfTheNotation", "03-1234-5678-,x", "0312345678", ",x"},
      {"FullWidthCommaAfterTheNumber", Sjis("03-1234-5678，x"), "0312345678", Sjis("，x")},
      {"ADigitMoreIsAnotherNumber", "03-1234-56789,x", "0312345678", std::nullopt},
      {"ADigitLessIsAnotherNumber", "03-1234-567,x", "0312345678", std::nullopt},
      {"ADifferentDigit", "03-1234-5679,x", "0312345678", std::nullopt},
      {"NumberInsideTheWordIsNoMatch", "x03-1234-5678,y", "0312345678", std::nullopt},
      {"CountryCodeStandsOnlyForALeadingZero", "+81-312345678,x", "8312345678", std::nullopt},
      {"TwoCountryCodesAreNoNotation", "+81+81312345678,x", "0312345678", std::nullopt},
      {"SpaceEndsTheNotation", "03 1234 5678,x", "0312345678", std::nullopt},
      {"EmptyNumberMatchesNothing", "03-1234-5678,x", "", std::nullopt},
      // "ー" (0x81 0x5B) and "［" (0x81 0x6D): only the former is a dash.
      {"OtherFullWidthBracketEndsTheNotation", Sjis("03［1234］5678,x"), "0312345678", std::nullopt},
  };
}

class Notations : public testing::TestWithParam<NotationCase> {};

TEST_P(Notations, EndWhereTheNumberEnds) {
  const NotationCase& c = GetParam();
  // The offset counts bytes: for 03-1234-5678,x it is 12, and the rest is ",x".
  const std::optional<std::size_t> end = calllog::NotationEnd(c.text, c.number);
  // Has to stop the test on a mismatch, because the next line reads c.rest whenever an end was
  // found, and reading an empty optional is undefined.
  ASSERT_EQ(end.has_value(), c.rest.has_value());
  if (end) EXPECT_EQ(c.text.substr(*end), *c.rest);
}

INSTANTIATE_TEST_SUITE_P(Cases, Notations, testing::ValuesIn(NotationCases()),
                         [](const testing::TestParamInfo<NotationCase>& info) { return std::string(info.param.name); });

struct TypedCase {
  const char* name;
  // Kept in UTF-8 like the source; the test converts this and the expected number alike.
  const char* typed;  // UTF-8
  const char* number;  // UTF-8
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedNumbers : public testing::TestWithParam<TypedCase> {};

// Hyphens and brackets go, full-width digits become ASCII, and +81 becomes 0 only at the start:
// 045+81 stays as it is. Blanks stay too, so " 03 1234 " comes back unchanged.
TEST_P(TypedNumbers, StandForTheirDigits) {
  EXPECT_EQ(calllog::NormalisedNumber(Sjis(GetParam().typed)), Sjis(GetParam().number));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNumbers,
    testing::Values(TypedCase{"Plain", "0312345678", "0312345678"},
                    TypedCase{"Hyphens", "03-1234-5678", "0312345678"},
                    TypedCase{"FullWidthBrackets", "（03）1234-5678", "0312345678"},
                    TypedCase{"FullWidthDigits", "０９０－１２３４－５６７８", "09012345678"},
                    TypedCase{"CountryCode", "+81-45-123-4567", "0451234567"},
                    TypedCase{"CountryCodeOnlyAtTheStart", "045+81", "045+81"},
                    TypedCase{"SpacesStay", " 03 1234 ", " 03 1234 "},
                    TypedCase{"OtherCharactersStayWhole", "電話03-12", "電話0312"},
                    // "唐" is 0x93 0x82: its second byte and the 'O' after it
                    // are not read as "０" (0x82 0x4F).
                    TypedCase{"ASecondByteIsNeverReadAsAFirst", "唐O1", "唐O1"},
                    TypedCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

}  // namespace
