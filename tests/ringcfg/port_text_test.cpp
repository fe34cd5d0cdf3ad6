/*
 * Runs typed port texts through port_text::Parse, which must give either a signed 32-bit number or
 * an empty optional. Each row of the table becomes one test, and Spelt builds that test's name
 * from the row's text. A separate test covers ToInteger, which throws ConversionError where Parse
 * gives nothing, and the wording of the message. The limits are those of the integer, not of a
 * port number, so -5 and 70000 both pass.
 */
#include "ringcfg/port_text.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

using testing_support::Sjis;

struct PortTextCase {
  std::string text;
  std::optional<std::int32_t> value;  // empty: not an integer
};

// The typed text spelt out in letters and digits, so that each case has a
// readable name of its own: "$fF" is DollarfF, " -5" is BlankMinus5.
std::string Spelt(const std::string& text) {
  // A generated test name may not be empty, so the empty text needs a word of its own.
  if (text.empty()) return "Empty";
  std::string name;
  for (unsigned char c : text) {
    // c is unsigned because isalnum is undefined for negative values. The 0x80 limit keeps bytes
    // of Japanese characters out of the name whatever the locale counts as a letter.
    if (std::isalnum(c) && c < 0x80) {
      name += static_cast<char>(c);
    } else if (c == ' ') {
      name += "Blank";
    } else if (c == '\t') {
      name += "Tab";
    } else if (c == '+') {
      name += "Plus";
    } else if (c == '-') {
      name += "Minus";
    } else if (c == '$') {
      name += "Dollar";
    } else if (c == '.') {
      name += "Dot";
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      // High half first. The full-width ５ is 0x82 0x54 in CP932, so it is spelt Byte82T: the
      // second byte is the letter T and is taken as it is.
      name += std::string("Byte") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  return name;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PortTextCase. The brackets make blanks at the ends visible.
void PrintTo(const PortTextCase& c, std::ostream* os) { *os << "[" << c.text << "]"; }

class PortTextTest : public ::testing::TestWithParam<PortTextCase> {};

TEST_P(PortTextTest, TakesTheWholeTextAsASigned32BitInteger) {
  const PortTextCase& c = GetParam();
  // Two optionals are equal when both are empty or both hold the same number, so a refused text
  // never passes for 0.
  EXPECT_EQ(port_text::Parse(c.text), c.value) << "text: [" << c.text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PortTextTest,
    ::testing::Values(
        // Decimal, with leading blanks and a sign.
        PortTextCase{"514", 514}, PortTextCase{"  520", 520}, PortTextCase{"+520", 520},
        PortTextCase{"-5", -5}, PortTextCase{" -5", -5}, PortTextCase{"0", 0},
        PortTextCase{"0520", 520}, PortTextCase{"70000", 70000},
        // Hexadecimal after each of its prefixes, digits of either case.
        PortTextCase{"$208", 520}, PortTextCase{"x208", 520}, PortTextCase{"X208", 520},
        PortTextCase{"0x208", 520}, PortTextCase{"0X208", 520}, PortTextCase{"$fF", 255},
        PortTextCase{"-$10", -16}, PortTextCase{" +0x10", 16},
        // The ends of the 32-bit range.
        PortTextCase{"2147483647", 2147483647}, PortTextCase{"-2147483648", INT32_MIN},
        PortTextCase{"$7FFFFFFF", 2147483647}, PortTextCase{"-$80000000", INT32_MIN},
        // Not integers.
        PortTextCase{"", std::nullopt}, PortTextCase{"   ", std::nullopt},
        PortTextCase{"520 ", std::nullopt}, PortTextCase{"5 20", std::nullopt},
        PortTextCase{"abc", std::nullopt}, PortTextCase{"52a", std::nullopt},
        PortTextCase{"+", std::nullopt}, PortTextCase{"-", std::nullopt},
        PortTextCase{"$", std::nullopt}, PortTextCase{"0x", std::nullopt},
        PortTextCase{"$g1", std::nullopt}, PortTextCase{"0x 1", std::nullopt},
        PortTextCase{"--5", std::nullopt}, PortTextCase{"+-5", std::nullopt},
        PortTextCase{"$-5", std::nullopt}, PortTextCase{"0$10", std::nullopt},
        PortTextCase{"5.0", std::nullopt}, PortTextCase{"\t520", std::nullopt},
        PortTextCase{"2147483648", std::nullopt}, PortTextCase{"-2147483649", std::nullopt},
        PortTextCase{"$80000000", std::nullopt}, PortTextCase{"99999999999999999999", std::nullopt},
        PortTextCase{Sjis("５２０"), std::nullopt}),
    [](const testing::TestParamInfo<PortTextCase>& info) { return Spelt(info.param.text); });

TEST(PortTextConversion, NamesTheTypedTextWhenItIsNotAnInteger) {
  try {
    port_text::ToInteger("520 ");
    // Reached only if ToInteger returned. FAIL also leaves the test, so the checks after the catch
    // are skipped.
    FAIL() << "no error";
  } catch (const port_text::ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), Sjis("'520 ' は整数ではありません"));
  }
  EXPECT_EQ(port_text::NotAnIntegerMessage(Sjis("五")), Sjis("'五' は整数ではありません"));
  EXPECT_EQ(port_text::ToInteger(" $208"), 520);
}

}  // namespace
