// The CP932 codec: the mapping of code page 932 (not plain Shift-JIS), what
// happens to bytes and characters it cannot convert, and character boundaries.

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MappingCase {
  const char* name;
  const char* utf8;
  std::string cp932;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class Cp932Mapping : public testing::TestWithParam<MappingCase> {};

TEST_P(Cp932Mapping, ConvertsBothWays) {
  EXPECT_EQ(cp932::FromUtf8(GetParam().utf8), GetParam().cp932);
  EXPECT_EQ(cp932::ToUtf8(GetParam().cp932), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, Cp932Mapping,
    testing::Values(
        MappingCase{"Ascii", "Detect call at bri1 from ~\\", "Detect call at bri1 from ~\\"},
        MappingCase{"HalfWidthKana", "ｲﾝｶﾐﾝｸﾞ", "\xB2\xDD\xB6\xD0\xDD\xB8\xDE"},
        MappingCase{"Kanji", "電話帳", "\x93\x64\x98\x62\x92\xA0"},
        // Second byte equal to '\': the classic trap of Shift-JIS.
        MappingCase{"SecondByteBackslash", "ソ表", "\x83\x5C\x95\x5C"},
        // Where code page 932 differs from JIS-based Shift-JIS.
        MappingCase{"WaveDashAndMinus", "～－", "\x81\x60\x81\x7C"},
        // NEC special characters and the IBM extension.
        MappingCase{"NecSpecial", "①∑", "\x87\x40\x87\x94"},
        MappingCase{"IbmExtension", "髙", "\xFB\xFC"},
        MappingCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, CharactersWithoutACp932FormAreRefusedOrReplaced) {
  EXPECT_EQ(cp932::FromUtf8("a한b"), std::nullopt);
  EXPECT_EQ(cp932::FromUtf8("😀"), std::nullopt);
  EXPECT_EQ(cp932::FromUtf8Lossy("a한b😀c"), "a?b?c");
  EXPECT_EQ(cp932::FromUtf8Lossy("電話"), "\x93\x64\x98\x62");
}

TEST(Cp932, InvalidBytesShowAsReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"a\x82", "a\xEF\xBF\xBD"},          // a lead byte at the end
      {"\x82 A", "\xEF\xBF\xBD A"},        // a lead byte before a byte that cannot follow it
      {"\x80\xA0\xFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // never part of CP932
      {"\x82\xA0\x82\xA2", "\xE3\x81\x82\xE3\x81\x84"},      // あい, for contrast
  };
  for (const auto& c : cases) EXPECT_EQ(cp932::ToUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(Cp932, LeadBytesAreTheTwoRangesOfCodePage932) {
  for (int b = 0; b < 256; ++b) {
    const bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(cp932::IsLeadByte(static_cast<unsigned char>(b)), expected) << b;
  }
}

TEST(Cp932, CutNeverEndsInsideATwoByteCharacter) {
  struct Case {
    std::string bytes;
    std::size_t max;
    std::string expected;
  };
  const std::string so = "\x83\x5C";  // ソ, second byte '\'
  const std::vector<Case> cases = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a" + so, 2, "a"},
      {"a" + so, 3, "a" + so},
      {so + so, 3, so},
      {so + "\xB1" + so, 3, so + "\xB1"},  // half-width kana take one byte
      {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp932::CutAtCharBoundary(c.bytes, c.max), c.expected) << c.bytes << " " << c.max;
  }
}
}  // namespace
