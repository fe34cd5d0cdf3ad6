// Reading ringdex.ini: where a value is found, and what a read makes of it.

#include "common/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::Sjis;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Reads section "SYSTEM", key "DETECT" of `file` (no file when absent) with
// the fallback "DEF".
struct TextCase {
  const char* name;
  // No value means the file is never created, while an empty string creates a file of zero bytes.
  // The first two cases expect the fallback from both.
  std::optional<std::string> file;
  // The fallback is "DEF", so an empty text here shows that the key was found and its value was
  // empty.
  std::string expected;
};

// Test names carry the case's name instead of a dump of its bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ReadingText : public testing::TestWithParam<TextCase> {};

TEST_P(ReadingText, GivesTheValueOrTheFallback) {
  TempDir dir;
  // Without this write the path stays absent in the new folder, which is the missing-file case.
  if (GetParam().file) WriteBytes(dir / "ringdex.ini", *GetParam().file);
  settings::IniFile ini(dir / "ringdex.ini");
  EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", "DEF"), GetParam().expected);
}

// The cases fix the order of the steps: blanks around the value go, then one matching pair of
// quotes, then the cap of 2047 bytes. With 2047 letters in quotes, a cap taken first would cut off
// the closing quote and leave the opening one in the value. With 2046 letters and a two-byte
// character the value is 2048 bytes long; a plain cut at 2047 would leave half a character, so
// 2046 bytes remain.
std::vector<TextCase> TextCases() {
  return {
      {"MissingFileGivesTheFallback", std::nullopt, "DEF"},
      {"EmptyFileGivesTheFallback", "", "DEF"},
      {"MissingSectionGivesTheFallback", "[DIC]\r\nDETECT=x\r\n", "DEF"},
      {"MissingKeyGivesTheFallback", "[SYSTEM]\r\nSERVERPORT=514\r\n", "DEF"},
      {"EmptyValueGivesTheEmptyText", "[SYSTEM]\r\nDETECT=\r\n", ""},
      {"ValueOfBlanksGivesTheEmptyText", "[SYSTEM]\r\nDETECT= \t \r\n", ""},
      {"LetterCaseOfNamesDoesNotMatter", "[System]\r\ndetect=x\r\n", "x"},
      {"BlanksAroundNamesAndEqualsAreIgnored", "  [ SYSTEM ]\t\r\n\t DETECT \t=  In Coming \t\r\n",
       "In Coming"},
      {"DoubleQuotesAroundTheValueGo", "[SYSTEM]\r\nDETECT= \" a b \" \r\n", " a b "},
      {"SingleQuotesAroundTheValueGo", "[SYSTEM]\r\nDETECT='x'\r\n", "x"},
      {"OnlyOnePairOfQuotesGoes", "[SYSTEM]\r\nDETECT=\"\"x\"\"\r\n", "\"x\""},
      {"AValueOfTwoQuotesIsTheEmptyText", "[SYSTEM]\r\nDETECT=\"\"\r\n", ""},
      {"AValueOfTwoSingleQuotesIsTheEmptyText", "[SYSTEM]\r\nDETECT=''\r\n", ""},
      {"QuotesInsideTheValueStay", "[SYSTEM]\r\nDETECT=\"a\"b\"\r\n", "a\"b"},
      {"UnmatchedQuotesStay", "[SYSTEM]\r\nDETECT=\"x'\r\n", "\"x'"},
      {"AQuoteAtOneEndStays", "[SYSTEM]\r\nDETECT=\"x\r\n", "\"x"},
      {"ALoneQuoteStays", "[SYSTEM]\r\nDETECT=\"\r\n", "\""},
      {"EverythingAfterTheFirstEqualsIsTheValue", "[SYSTEM]\r\nDETECT=a=b;c\r\n", "a=b;c"},
      {"LfLineEndsAreRead", "[DIC]\nDIR=d\n[SYSTEM]\nDETECT=x\n", "x"},
      {"ALastLineWithoutLineEndIsRead", "[SYSTEM]\r\nDETECT=x", "x"},
      {"ACommentIsNotAKey", "[SYSTEM]\r\n;DETECT=x\r\n  ; DETECT=y\r\n", "DEF"},
      {"AKeyOfAnotherSectionIsNotFound", "[SYSTEM]\r\n[DIC]\r\nDETECT=x\r\n", "DEF"},
      {"AKeyBeforeAnySectionIsNotFound", "DETECT=x\r\n[SYSTEM]\r\n", "DEF"},
      {"TheFirstOfTwoEqualKeysCounts", "[SYSTEM]\r\nDETECT=a\r\ndetect=b\r\n", "a"},
      {"ALineWithoutEqualsIsNotAKey", "[SYSTEM]\r\nDETECT\r\n", "DEF"},
      {"TheCapKeeps2047Bytes", "[SYSTEM]\r\nDETECT=" + std::string(2047, 'a') + "\r\n",
       std::string(2047, 'a')},
      {"TheCapCutsAt2047Bytes", "[SYSTEM]\r\nDETECT=" + std::string(3000, 'a') + "\r\n",
       std::string(2047, 'a')},
      {"TheCapNeverSplitsATwoByteCharacter",
       "[SYSTEM]\r\nDETECT=" + std::string(2046, 'a') + Sjis("あ") + "\r\n", std::string(2046, 'a')},
      {"TheCapAppliesAfterTheQuotesGo", "[SYSTEM]\r\nDETECT=\"" + std::string(2047, 'a') + "\"\r\n",
       std::string(2047, 'a')},
  };
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(IniFile, ReadingText, testing::ValuesIn(TextCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads section "SYSTEM", key "SERVERPORT" holding `value`, with fallback -7.
struct IntegerCase {
  const char* name;
  // Put into the file unchanged after the equals sign, so blanks and quotes are taken off as for a
  // text before the number is parsed.
  std::string value;
  std::int32_t expected;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }

class ReadingInteger : public testing::TestWithParam<IntegerCase> {};

// No case holds -7 as its value, so a result of -7 can only be the fallback.
TEST_P(ReadingInteger, GivesTheNumberOrTheFallback) {
  TempDir dir;
  WriteBytes(dir / "ringdex.ini", "[SYSTEM]\r\nSERVERPORT=" + GetParam().value + "\r\n");
  settings::IniFile ini(dir / "ringdex.ini");
  EXPECT_EQ(ini.ReadInteger("SYSTEM", "SERVERPORT", -7), GetParam().expected);
}

// The whole value must be a number in range, or the fallback is given; "12abc" does not yield 12.
// A leading zero does not mean octal: "0514" is 514. Hexadecimal fills 32 bits, so 0xFFFFFFFF is
// read as -1, while 0x100000000 needs a 33rd bit and gives the fallback. The smallest number is
// spelled -2147483647 - 1 because 2147483648 does not fit an int literal.
std::vector<IntegerCase> IntegerCases() {
  return {
      {"Decimal", "514", 514},
      {"Negative", "-42", -42},
      {"PlusSign", "+42", 42},
      {"LeadingZeros", "0514", 514},
      {"Largest", "2147483647", 2147483647},
      {"Smallest", "-2147483648", -2147483647 - 1},
      {"BlanksAndQuotesGoFirst", " \"520\" ", 520},
      {"HexadecimalLowerX", "0x202", 514},
      {"HexadecimalUpperX", "0X1f", 31},
      {"HexadecimalIsA32BitPattern", "0xFFFFFFFF", -1},
      {"TooLargeGivesTheFallback", "2147483648", -7},
      {"TooSmallGivesTheFallback", "-2147483649", -7},
      {"HexadecimalTooLargeGivesTheFallback", "0x100000000", -7},
      {"LettersGiveTheFallback", "abc", -7},
      {"TrailingJunkGivesTheFallback", "12abc", -7},
      {"InnerBlankGivesTheFallback", "1 2", -7},
      {"EmptyGivesTheFallback", "", -7},
      {"SignAloneGivesTheFallback", "-", -7},
      {"TwoSignsGiveTheFallback", "+-5", -7},
      {"BarePrefixGivesTheFallback", "0x", -7},
      {"BadHexDigitGivesTheFallback", "0x1G", -7},
      {"SignedHexadecimalGivesTheFallback", "-0x10", -7},
      {"DecimalPointGivesTheFallback", "5.0", -7},
  };
}

INSTANTIATE_TEST_SUITE_P(IniFile, ReadingInteger, testing::ValuesIn(IntegerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileReading, MissingIntegerKeyGivesTheFallback) {
  TempDir dir;
  WriteBytes(dir / "ringdex.ini", "[SYSTEM]\r\nDETECT=x\r\n");
  settings::IniFile ini(dir / "ringdex.ini");
  // Here the section exists but lacks the key; in the next read the section itself is missing.
  EXPECT_EQ(ini.ReadInteger("SYSTEM", "SERVERPORT", 514), 514);
  EXPECT_EQ(ini.ReadInteger("POS", "T", -3), -3);
}

// No file is written, so every read here returns its fallback. The fallback does not go through
// the trimming of a value from the file: leading spaces, a trailing tab and quotes stay, and one
// made only of spaces becomes empty.
TEST(IniFileReading, AFallbackLosesItsTrailingSpacesOnly) {
  TempDir dir;
  settings::IniFile ini(dir / "ringdex.ini");
  EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", "DEF  "), "DEF");
  EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", "  DEF\t"), "  DEF\t");
  EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", "\"DEF\""), "\"DEF\"");
  EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", "   "), "");
}

TEST(IniFileReading, JapaneseNamesMatchByteForByte) {
  // ゾ ends in the byte of ']', and ア and ヂ differ only in a byte that
  // looks like the letters 'A' and 'a'.
  TempDir dir;
  // A search for the first byte equal to ']' would end the section name in the middle of its
  // character, and neither key would then be found.
  WriteBytes(dir / "ringdex.ini",
             "[" + Sjis("ゾ") + "]\r\n" + Sjis("ア") + "=1\r\n" + Sjis("ヂ") + "=2\r\n");
  settings::IniFile ini(dir / "ringdex.ini");
  EXPECT_EQ(ini.ReadString(Sjis("ゾ"), Sjis("ア"), "DEF"), "1");
  // If letter case were ignored byte by byte, both keys would count as equal and this read would
  // give "1", the value of the first.
  EXPECT_EQ(ini.ReadString(Sjis("ゾ"), Sjis("ヂ"), "DEF"), "2");
}

TEST(IniFileReading, AFolderInPlaceOfTheFileGivesTheFallback) {
  TempDir dir;
  // The path exists but cannot be read as a file. Both kinds of read must treat that like a
  // missing file and not throw.
  std::filesystem::create_directory(dir / "ringdex.ini");
  settings::IniFile ini(dir / "ringdex.ini");
  EXPECT_EQ(ini.ReadString("SYSTEM", "DETECT", "DEF"), "DEF");
  EXPECT_EQ(ini.ReadInteger("SYSTEM", "SERVERPORT", 514), 514);
}

}  // namespace
