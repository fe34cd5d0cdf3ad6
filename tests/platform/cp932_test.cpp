// The CP932 codec: the mapping of code page 932 (not plain Shift-JIS), what
// happens to bytes and characters it cannot convert, and character boundaries.

#include "platform/cp932.h"
#include "platform/line_list.h"
#include "support/temp_dir.h"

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

// The lead-byte test seen by what it does, for characters from both lead
// ranges up to the IBM extensions at the top (髙 is 0xFB 0xFC) and for
// single-byte characters: a cut never splits a two-byte character, and a
// line break right after a lead byte is that character's second byte.
struct CharacterCase {
  const char* name;
  const char* utf8;
  std::size_t bytes;  // in CP932
};

void PrintTo(const CharacterCase& c, std::ostream* os) { *os << c.name; }

class LeadBytes : public testing::TestWithParam<CharacterCase> {};

TEST_P(LeadBytes, KeepEveryTwoByteCharacterWhole) {
  const std::string character = testing_support::Sjis(GetParam().utf8);
  ASSERT_EQ(character.size(), GetParam().bytes);
  const bool two_bytes = GetParam().bytes == 2;

  // A cut one byte short of two characters keeps the first one whole.
  const std::string two = character + character;
  EXPECT_EQ(cp932::CutAtCharBoundary(two, two.size() - 1), two_bytes ? character : two.substr(0, 1));

  // The first byte, then a line feed: a lead byte takes it along.
  LineList lines;
  lines.SetText(character.substr(0, 1) + "\nx\r\n");
  EXPECT_EQ(lines.Count(), two_bytes ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, LeadBytes,
    testing::Values(CharacterCase{"Punctuation0x81", "、", 2}, CharacterCase{"Hiragana0x82", "あ", 2},
                    CharacterCase{"KanjiLevel1Top0x9F", "滌", 2}, CharacterCase{"KanjiLevel2From0xE0", "漾", 2},
                    CharacterCase{"KanjiLevel2Last0xEA", "熙", 2},
                    CharacterCase{"IbmExtension0xFA", "ⅰ", 2}, CharacterCase{"IbmExtension0xFB", "髙", 2},
                    CharacterCase{"IbmExtensionLast0xFC", "黑", 2}, CharacterCase{"Ascii", "A", 1},
                    CharacterCase{"HalfWidthKatakanaFirst0xA1", "｡", 1},
                    CharacterCase{"HalfWidthKatakana0xB1", "ｱ", 1},
                    CharacterCase{"HalfWidthKatakanaLast0xDF", "ﾟ", 1}),
    [](const testing::TestParamInfo<CharacterCase>& info) { return std::string(info.param.name); });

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
