// Our reader and writer of ringdex.ini beside the system's profile functions
// (GetPrivateProfileStringA, GetPrivateProfileIntA, WritePrivateProfileStringA),
// which every other program on an office PC uses, on one table of files.
//
// Each case gives what our reader or writer must do and, where the profile
// functions do otherwise, what they do and which rule we keep and why.
// Where Microsoft documents the behaviour, the documentation decides: Wine,
// under which these tests run, is itself a re-implementation. The profile
// functions run in the code page of the PC; the test needs 932, as on the
// Japanese PCs the programs are made for.

#include "common/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The narrow path for the "A" functions; the temporary folder's path is ASCII.
std::string AnsiPath(const fs::path& path) { return path.string(); }

class ProfileFunctions : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::GetACP(), 932u) << "run with LC_ALL=ja_JP.UTF-8 under Wine"; }
};

// ---- Texts ----

struct TextCase {
  const char* name;
  std::string file;
  std::string fallback;
  std::string ours;
  // What GetPrivateProfileStringA gives where it differs, and why we differ.
  std::optional<std::string> profile = std::nullopt;
  const char* why = "";
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ReadingTextLikeTheProfileFunctions : public ProfileFunctions,
                                           public testing::WithParamInterface<TextCase> {};

TEST_P(ReadingTextLikeTheProfileFunctions, GivesTheSameValueOrTheDecidedOne) {
  const TextCase& c = GetParam();
  TempDir dir;
  const fs::path file = dir / "ringdex.ini";
  WriteBytes(file, c.file);

  EXPECT_EQ(settings::IniFile(file).ReadString("SYSTEM", "DETECT", c.fallback), c.ours);
  std::vector<char> buffer(2048);
  const DWORD n = ::GetPrivateProfileStringA("SYSTEM", "DETECT", c.fallback.c_str(), buffer.data(),
                                             static_cast<DWORD>(buffer.size()), AnsiPath(file).c_str());
  EXPECT_EQ(std::string(buffer.data(), n), c.profile.value_or(c.ours)) << c.why;
}

// ソ and 表 end in the byte of '\'; ① is a NEC special character.
const std::string kJapanese = "\x83\x5C\x83\x74\x83\x67\x95\x5C\x87\x40";

INSTANTIATE_TEST_SUITE_P(
    IniFile, ReadingTextLikeTheProfileFunctions,
    testing::Values(
        TextCase{"MissingKey", "[SYSTEM]\r\nSERVERPORT=514\r\n", "DEF", "DEF"},
        TextCase{"EmptyValue", "[SYSTEM]\r\nDETECT=\r\n", "DEF", ""},
        TextCase{"BlanksAroundNamesAndValue", "  [ SYSTEM ]\t\r\n\t DETECT \t=  In Coming \t\r\n", "",
                 "In Coming"},
        TextCase{"LetterCaseOfNames", "[System]\r\ndetect=x\r\n", "", "x"},
        TextCase{"DoubleQuotes", "[SYSTEM]\r\nDETECT= \" a b \" \r\n", "", " a b "},
        TextCase{"SingleQuotes", "[SYSTEM]\r\nDETECT='x'\r\n", "", "x"},
        TextCase{"OnlyOnePairOfQuotes", "[SYSTEM]\r\nDETECT=\"\"x\"\"\r\n", "", "\"x\""},
        TextCase{"UnmatchedQuotes", "[SYSTEM]\r\nDETECT=\"x'\r\n", "", "\"x'"},
        TextCase{"ALoneQuote", "[SYSTEM]\r\nDETECT=\"\r\n", "", "\""},
        TextCase{"EverythingAfterTheFirstEquals", "[SYSTEM]\r\nDETECT=a=b;c\r\n", "", "a=b;c"},
        TextCase{"CommentedKeys", "[SYSTEM]\r\n;DETECT=x\r\n  ; DETECT=y\r\n", "DEF", "DEF"},
        TextCase{"ALineWithoutEquals", "[SYSTEM]\r\nDETECT\r\n", "DEF", "DEF"},
        TextCase{"FirstOfTwoSections", "[SYSTEM]\r\nDETECT=1\r\n[SYSTEM]\r\nDETECT=2\r\n", "", "1"},
        TextCase{"OnlyTheFirstSectionOfAName",
                 "[SYSTEM]\r\n[DIC]\r\nDETECT=x\r\n[SYSTEM]\r\nDETECT=2\r\n", "DEF", "DEF"},
        TextCase{"FirstOfTwoKeys", "[SYSTEM]\r\nDETECT=1\r\nDETECT=2\r\n", "", "1"},
        TextCase{"AnUnclosedSectionHeader", "[SYSTEM\r\nDETECT=1\r\n", "DEF", "DEF"},
        TextCase{"TextAfterTheSectionHeader", "[SYSTEM] notes\r\nDETECT=1\r\n", "", "1"},
        TextCase{"LfLineEnds", "[DIC]\nDIR=d\n[SYSTEM]\nDETECT=x\n", "", "x"},
        TextCase{"Cp932Value", "[SYSTEM]\r\nDETECT=" + kJapanese + "\r\n", "", kJapanese},
        TextCase{"ValueOfTheLongestLength", "[SYSTEM]\r\nDETECT=" + std::string(3000, 'a') + "\r\n", "",
                 std::string(2047, 'a')},
        // Microsoft: "Avoid specifying a default string with trailing blank
        // characters. The function inserts a null character in the
        // lpReturnedString buffer to strip any trailing blanks."
        TextCase{"TrailingBlanksOfTheFallbackGo", "", "DEF  ", "DEF"},
        TextCase{"QuotesOfTheFallbackStay", "", "\"DEF\"", "\"DEF\"", "DEF",
                 "Wine also takes the quotes off the default; Microsoft documents only "
                 "the trailing blanks, so the fallback keeps its quotes"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Integers ----

struct IntegerCase {
  const char* name;
  std::string value;  // of [P] V=; absent when empty
  std::int32_t ours;
  std::optional<std::int32_t> profile = std::nullopt;
};

void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }

class ReadingIntegerLikeTheProfileFunctions : public ProfileFunctions,
                                              public testing::WithParamInterface<IntegerCase> {};

// Our rule is the one of the settings class the programs were written with:
// the whole value must be a decimal or a "0x"/"0X" hexadecimal integer, or
// the read gives its default (so SERVERPORT=abc is port 514).
// GetPrivateProfileIntA takes the leading digits, as Microsoft documents for
// GetProfileInt ("102abc" gives 102), and 0 for a value without any; the
// programs never call it, so its rule matters only to other programs reading
// a value typed by hand. We keep ours.
TEST_P(ReadingIntegerLikeTheProfileFunctions, GivesTheSameNumberOrTheDecidedOne) {
  const IntegerCase& c = GetParam();
  TempDir dir;
  const fs::path file = dir / "ringdex.ini";
  WriteBytes(file, "[P]\r\n" + (c.value.empty() ? std::string() : "V=" + c.value + "\r\n"));

  EXPECT_EQ(settings::IniFile(file).ReadInteger("P", "V", 77), c.ours);
  EXPECT_EQ(static_cast<std::int32_t>(::GetPrivateProfileIntA("P", "V", 77, AnsiPath(file).c_str())),
            c.profile.value_or(c.ours));
}

INSTANTIATE_TEST_SUITE_P(
    IniFile, ReadingIntegerLikeTheProfileFunctions,
    testing::Values(IntegerCase{"Missing", "", 77}, IntegerCase{"Decimal", "514", 514},
                    IntegerCase{"Negative", "-5", -5}, IntegerCase{"PlusSign", "+7", 7},
                    IntegerCase{"WithBlanks", "  42  ", 42},
                    IntegerCase{"Hexadecimal", "0x202", 514},
                    IntegerCase{"HexadecimalAllBits", "0xFFFFFFFF", -1},
                    IntegerCase{"HexadecimalCapitalX", "0X1f", 31, 0},
                    IntegerCase{"DigitsAndLetters", "12abc", 77, 12},
                    IntegerCase{"Letters", "abc", 77, 0},
                    IntegerCase{"HexadecimalPrefixAlone", "0x", 77, 0},
                    IntegerCase{"Exponent", "1e3", 77, 1},
                    IntegerCase{"BeyondThe32BitRange", "2147483648", 77, -2147483647 - 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Writes ----

struct WriteCase {
  const char* name;
  std::optional<std::string> before;
  std::string value;
  std::string ours;
  std::optional<std::string> profile = std::nullopt;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WritingLikeTheProfileFunctions : public ProfileFunctions,
                                       public testing::WithParamInterface<WriteCase> {};

// Where the files differ, Wine writes the whole file anew from what it
// parsed: blank lines go, blanks around '=' go, LF lines become CR LF, a
// replaced key keeps the letter case of the file, and a written value loses
// its leading blanks. Microsoft documents none of this, and our file rule is
// that every line we do not write comes back byte for byte and that texts are
// written as they are: we keep ours. Both read each other's files alike.
TEST_P(WritingLikeTheProfileFunctions, WritesTheSameFileOrTheDecidedOne) {
  const WriteCase& c = GetParam();
  TempDir ours_dir;
  TempDir profile_dir;
  const fs::path ours = ours_dir / "ringdex.ini";
  const fs::path profile = profile_dir / "ringdex.ini";
  if (c.before) {
    WriteBytes(ours, *c.before);
    WriteBytes(profile, *c.before);
  }
  settings::IniFile(ours).WriteString("S", "K", c.value);
  ASSERT_TRUE(::WritePrivateProfileStringA("S", "K", c.value.c_str(), AnsiPath(profile).c_str()));

  EXPECT_EQ(ReadBytes(ours), c.ours);
  EXPECT_EQ(ReadBytes(profile), c.profile.value_or(c.ours));
  // Each reads back the value the other wrote.
  std::vector<char> buffer(2048);
  const DWORD n = ::GetPrivateProfileStringA("S", "K", "", buffer.data(), 2048, AnsiPath(ours).c_str());
  EXPECT_EQ(std::string(buffer.data(), n), settings::IniFile(profile).ReadString("S", "K", ""));
}

INSTANTIATE_TEST_SUITE_P(
    IniFile, WritingLikeTheProfileFunctions,
    testing::Values(
        WriteCase{"FirstWriteCreatesTheFile", std::nullopt, "v", "[S]\r\nK=v\r\n"},
        WriteCase{"NewSectionAtTheEnd", "[A]\r\nX=1\r\n", "v", "[A]\r\nX=1\r\n[S]\r\nK=v\r\n"},
        WriteCase{"NewSectionAfterAnUnendedLine", "[A]\r\nX=1", "v", "[A]\r\nX=1\r\n[S]\r\nK=v\r\n"},
        WriteCase{"NewKeyAtTheEndOfItsSection", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n", "v",
                  "[S]\r\nA=1\r\nK=v\r\n[T]\r\nB=2\r\n"},
        WriteCase{"NewKeyWhateverTheSectionsLetterCase", "[s]\r\nA=1\r\n", "v", "[s]\r\nA=1\r\nK=v\r\n"},
        WriteCase{"KeyOfAnotherSectionUntouched", "[T]\r\nK=old\r\n", "v",
                  "[T]\r\nK=old\r\n[S]\r\nK=v\r\n"},
        WriteCase{"KeyReplacedWhereItStands", "[S]\r\nA=1\r\nK=old\r\nB=2\r\n", "v",
                  "[S]\r\nA=1\r\nK=v\r\nB=2\r\n"},
        WriteCase{"Cp932Value", "[S]\r\nK=old\r\n", kJapanese, "[S]\r\nK=" + kJapanese + "\r\n"},
        WriteCase{"QuotesWrittenAsTheyAre", "[S]\r\nK=old\r\n", "\"q\"", "[S]\r\nK=\"q\"\r\n"},
        WriteCase{"NewKeyBeforeTheBlankLineAndCommentThatEndTheSection",
                  "[S]\r\nA=1\r\n; a=b\r\nB=2\r\n\r\n; the next one\r\n[T]\r\n", "v",
                  "[S]\r\nA=1\r\n; a=b\r\nB=2\r\nK=v\r\n\r\n; the next one\r\n[T]\r\n",
                  "[S]\r\nA=1\r\n; a=b\r\nB=2\r\n; the next one\r\nK=v\r\n[T]\r\n"},
        WriteCase{"NewKeyAfterTheHeaderOfASectionWithOnlyAComment", "[S]\r\n;K=old\r\n", "v",
                  "[S]\r\nK=v\r\n;K=old\r\n", "[S]\r\n;K=old\r\nK=v\r\n"},
        WriteCase{"BlankLinesStay", "[S]\r\n\r\n[T]\r\n", "v", "[S]\r\nK=v\r\n\r\n[T]\r\n",
                  "[S]\r\nK=v\r\n[T]\r\n"},
        WriteCase{"ReplacedKeyTakesTheNameAsWritten", "[S]\r\n  k = old value \r\n", "v",
                  "[S]\r\nK=v\r\n", "[S]\r\nk=v\r\n"},
        WriteCase{"LfLinesStay", "[S]\nA=1\n[T]\nB=2\n", "v", "[S]\nA=1\nK=v\r\n[T]\nB=2\n",
                  "[S]\r\nA=1\r\nK=v\r\n[T]\r\nB=2\r\n"},
        WriteCase{"OtherLinesStayByteForByte", "; c\r\n\r\n[Other]\r\nName = \t'kept'  \r\n[S]\r\nX=1\r\n",
                  "v", "; c\r\n\r\n[Other]\r\nName = \t'kept'  \r\n[S]\r\nX=1\r\nK=v\r\n",
                  "; c\r\n[Other]\r\nName='kept'\r\n[S]\r\nX=1\r\nK=v\r\n"},
        WriteCase{"ValueWrittenAsItIs", "[S]\r\nK=old\r\n", "  spaced  ", "[S]\r\nK=  spaced  \r\n",
                  "[S]\r\nK=spaced  \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
