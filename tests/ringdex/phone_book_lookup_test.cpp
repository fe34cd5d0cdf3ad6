// The phone book lookup, on real phone book files in a temporary current folder.

#include "ringdex/caller_id.h"

#include "encoded_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testing_support::Sjis;

struct LookupCase {
  const char* name;
  std::string phone_book;
  std::string number;
  std::string expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

// 201 bytes: the 200-byte cut falls between the two bytes of the last 山.
std::string LongName() {
  std::string name = "a";
  for (int i = 0; i < 100; ++i) name += Sjis("山");
  return name;
}

std::vector<LookupCase> LookupCases() {
  const std::string long_name = LongName();
  return {
      {"EntryGivesTheNameAndOneSpace", Sjis("0311112222,佐藤\r\n0312345678,山田商店\r\n"), "0312345678",
       Sjis("山田商店 ")},
      {"FirstWordHoldingTheNumberWinsEvenInItsNamePart",
       Sjis("0611111111,0312345678,佐藤\r\n0312345678,山田\r\n"), "0312345678", Sjis("佐藤 ")},
      {"NumberInsideALongerWordNamesFromOneByteAfterIt", Sjis("0312345678,山田\r\n"), "12345678",
       Sjis("山田 ")},
      {"WordThatIsOnlyTheNumberGivesASingleSpace", "0312345678\r\n0312345678,x\r\n", "0312345678", " "},
      {"NumberAndOneByteGiveASingleSpace", "0312345678,\r\n0312345678,x\r\n", "0312345678", " "},
      {"NameIsCutAfter200BytesEvenInsideACharacter", "0312345678," + long_name + "\r\n", "0312345678",
       long_name.substr(0, 200) + " "},
      {"NameEndsAtWhiteSpace", Sjis("0312345678,山田 商店\r\n"), "0312345678", Sjis("山田 ")},
      {"TabVerticalTabAndFormFeedSeparateWords", "0311,a\t0312,b\v0313,c\f0314,d", "0313", "c "},
      {"FullWidthSpaceStaysInsideTheName", Sjis("0312345678,山田　商店\n"), "0312345678",
       Sjis("山田　商店 ")},
      {"CarriageReturnsAreDroppedAndJoinTheirNeighbours", Sjis("0312345678,山\r田\n"), "0312345678",
       Sjis("山田 ")},
      {"CtrlZEndsTheFile", Sjis("0311112222,佐藤\r\n\x1A" "0312345678,山田\r\n"), "0312345678", ""},
      {"CtrlZInsideAWordEndsTheName", Sjis("0312345678,山田\x1A商店\r\n"), "0312345678", Sjis("山田 ")},
      // An entry in the plain form wins over any in another notation, wherever it stands.
      {"PlainEntryWinsOverAnEarlierHyphenatedOne", Sjis("03-1234-5678,山田商店\r\n0312345678,佐藤\r\n"),
       "0312345678", Sjis("佐藤 ")},
      {"UnknownNumberGivesNothing", Sjis("0312345678,山田\r\n"), "0399999999", ""},
      {"EmptyNumberMatchesNothing", Sjis("0312345678,山田\r\n"), "", ""},
      {"NumberWithASpaceNeverSpansTwoWords", Sjis("03 1234,山田\r\n"), "03 1234", ""},
      {"NumberWithALineFeedNeverSpansTwoWords", Sjis("03\n1234,山田\r\n"), "03\n1234", ""},
      // Past the first 16 bytes, where the check for text-mode bytes works a block at a time.
      {"CarriageReturnFarIntoTheFileJoinsItsNeighbours",
       Sjis("0311112222,佐藤\r\n0322223333,鈴木\r\n0312345678,山\r田\r\n"), "0312345678", Sjis("山田 ")},
      {"CtrlZFarIntoTheFileEndsIt", Sjis("0311112222,佐藤\r\n0322223333,鈴木\x1A\r\n0312345678,山田\r\n"),
       "0312345678", ""},
      {"CarriageReturnEndingTheFileIsDropped", Sjis("0311112222,佐藤\r\n0312345678,山田\r"), "0312345678",
       Sjis("山田 ")},
      // The bytes are searched as read until a byte that reading as text changes.
      {"CarriageReturnInsideTheNumberJoinsIt", Sjis("0311112222,佐藤\r\n031234\r5678,山田\r\n"), "0312345678",
       Sjis("山田 ")},
      {"JoinedWordsBeforeALaterEntryHoldTheNumberFirst", "0311\r2345678,a\r\n0312345678,b\r\n", "12345678", "a "},
      {"CtrlZAfterTheEntryChangesNothing", Sjis("0312345678,山田\r\n0311112222,佐藤\x1A\r\n"), "0312345678",
       Sjis("山田 ")},
      // An entry whose number differs in one byte near its end is no match.
      {"EntryThatDiffersInItsNinthDigitIsPassedOver", Sjis("0312345608,佐藤\r\n0312345678,山田\r\n"),
       "0312345678", Sjis("山田 ")},
      {"WordLongerThan255BytesIsReadWhole", std::string(300, 'x') + Sjis("0312345678,遠藤\r\n"),
       "0312345678", Sjis("遠藤 ")},
  };
}

class PhoneBookLookup : public testing::TestWithParam<LookupCase> {
 protected:
  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard cwd_{dir_.path()};
};

TEST_P(PhoneBookLookup, FindsTheNameOfTheFirstWordHoldingTheNumber) {
  const LookupCase& c = GetParam();
  testing_support::WriteBytes(dir_ / "teldic.txt", c.phone_book);
  EXPECT_EQ(calllog::LookUpName(c.number), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhoneBookLookup, testing::ValuesIn(LookupCases()),
                         [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// When no word holds the number as it is, the first word that begins with
// it in another notation names it.
std::vector<LookupCase> NotationCases() {
  return {
      {"Hyphens", Sjis("0311112222,佐藤\r\n03-9876-5432,鈴木医院\r\n"), "0398765432", Sjis("鈴木医院 ")},
      {"FullWidthDigitsAndBrackets", Sjis("０６（１２３４）５６７８,大阪支店\r\n"), "0612345678", Sjis("大阪支店 ")},
      {"CountryCode", Sjis("+81-45-123-4567,横浜営業所\r\n"), "0451234567", Sjis("横浜営業所 ")},
      {"BracketsAndAHalfWidthName", "(03)1234-5678,Tanaka\r\n", "0312345678", "Tanaka "},
      {"FirstNotationWordWins", Sjis("03-1234-5678,山田\r\n(03)1234-5678,佐藤\r\n"), "0312345678", Sjis("山田 ")},
      {"SeparatorIsOneCharacterAFullWidthCommaWhole", Sjis("03-1234-5678，山田\r\n"), "0312345678", Sjis("山田 ")},
      {"NotationWordWithoutANameGivesASingleSpace", "03-1234-5678\r\n", "0312345678", " "},
      {"NameEndsAtWhiteSpace", Sjis("03-1234-5678,山田 商店\r\n"), "0312345678", Sjis("山田 ")},
      {"LastWordOfTheFileWithoutALineEnd", Sjis("0311112222,佐藤\r\n03-1234-5678,山田"), "0312345678", Sjis("山田 ")},
      {"NameIsCutAfter200Bytes", "03-1234-5678," + LongName(), "0312345678", LongName().substr(0, 200) + " "},
      // The notation must begin the word and stand for exactly the number.
      {"NotationInsideAWordDoesNotCount", Sjis("x03-1234-5678,山田\r\n"), "0312345678", ""},
      {"NotationInTheNamePartDoesNotCount", Sjis("0311112222,03-1234-5678\r\n"), "0312345678", ""},
      {"LongerNumberDoesNotCount", Sjis("03-1234-56789,山田\r\n"), "0312345678", ""},
      {"ShorterNumberDoesNotCount", Sjis("03-1234-567,山田\r\n"), "0312345678", ""},
      {"BlankEndsTheWord", Sjis("03 1234 5678,山田\r\n"), "0312345678", ""},
      // Words whose names hold the bytes a notation could hold come first.
      {"NamesWithHyphensAndBracketsBeforeTheEntry",
       Sjis("0311112222,ABC-DEF(株)\r\n0322223333,（株）ヤマダ\r\n0333334444,ー－\r\n+1-555,x\r\n03-1234-5678,山田\r\n"),
       "0312345678", Sjis("山田 ")},
      {"HyphenatedWordOfAnotherNumberThenTheEntry",
       Sjis("03-1234-5670,佐藤 03-1234-5678,山田\r\n"), "0312345678", Sjis("山田 ")},
      // Far into the file, where the search works a block at a time.
      {"EntryFarIntoTheFile", std::string(1000, 'x') + Sjis("\r\n０３－１２３４－５６７８,山田\r\n"), "0312345678",
       Sjis("山田 ")},
      {"FullWidthEntryRightAfterALineFeedInABlock", std::string(20, 'x') + Sjis("\n０３１２３４５６７８,山田"),
       "0312345678", Sjis("山田 ")},
      {"CarriageReturnsAreDroppedFirst", Sjis("0311112222,佐藤\r\n03-1234\r-5678,山田\r\n"), "0312345678",
       Sjis("山田 ")},
      {"CtrlZEndsTheFileForTheSecondPassToo", Sjis("0311112222,佐藤\r\n\x1A" "03-1234-5678,山田\r\n"), "0312345678",
       ""},
  };
}

class NotationLookup : public PhoneBookLookup {};

TEST_P(NotationLookup, NamesTheNumberByTheFirstWordBeginningWithIt) {
  const LookupCase& c = GetParam();
  testing_support::WriteBytes(dir_ / "teldic.txt", c.phone_book);
  EXPECT_EQ(calllog::LookUpName(c.number), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotationLookup, testing::ValuesIn(NotationCases()),
                         [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// The phone book as the office's editors save it: every encoding names the
// caller in CP932.
std::vector<LookupCase> EncodingCases() {
  using encoded_text::Utf16Be;
  using encoded_text::Utf16Le;
  using encoded_text::Utf8WithMark;
  return {
      {"Utf8WithoutMark", "0311112222,佐藤\r\n0312345678,東京本社\r\n", "0312345678", Sjis("東京本社 ")},
      {"Utf8WithMark", Utf8WithMark("0312345678,東京本社\n"), "0312345678", Sjis("東京本社 ")},
      {"Utf16LittleEndian", Utf16Le(u"0311112222,佐藤\r\n0312345678,東京本社\r\n"), "0312345678",
       Sjis("東京本社 ")},
      {"Utf16BigEndian", Utf16Be(u"0312345678,東京本社\r\n"), "0312345678", Sjis("東京本社 ")},
      {"Utf8InANotation", "03-9876-5432,鈴木医院\n", "0398765432", Sjis("鈴木医院 ")},
      {"Utf16FullWidthNotation", Utf16Le(u"０６（１２３４）５６７８,大阪支店\r\n"), "0612345678", Sjis("大阪支店 ")},
      {"Utf8CharacterCp932LacksIsAQuestionMark", "0312345678,山田😀商店\n", "0312345678", Sjis("山田?商店 ")},
      {"Utf8IdeographicSpaceStaysInTheName", "0312345678,山田　商店\n", "0312345678", Sjis("山田　商店 ")},
      // The first number of a file with a mark is found as it stands.
      {"Utf8WithMarkFirstWord", Utf8WithMark("0312345678,東京本社"), "0312345678", Sjis("東京本社 ")},
      {"Utf16CtrlZEndsTheText", Utf16Le(u"0311112222,佐藤\r\n\x1A" u"0312345678,東京本社\r\n"), "0312345678", ""},
  };
}

class EncodingLookup : public PhoneBookLookup {};

TEST_P(EncodingLookup, NamesTheCallerInCp932) {
  const LookupCase& c = GetParam();
  testing_support::WriteBytes(dir_ / "teldic.txt", c.phone_book);
  EXPECT_EQ(calllog::LookUpName(c.number), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodingLookup, testing::ValuesIn(EncodingCases()),
                         [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(PhoneBookLookupFiles, MissingPhoneBookGivesNothing) {
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard cwd(dir.path());
  EXPECT_EQ(calllog::LookUpName("0312345678"), "");
}

TEST(PhoneBookLookupFiles, AnEditedPhoneBookCountsAtTheNextLookup) {
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard cwd(dir.path());
  testing_support::WriteBytes(dir / "teldic.txt", Sjis("0312345678,山田\r\n"));
  ASSERT_EQ(calllog::LookUpName("0312345678"), Sjis("山田 "));
  testing_support::WriteBytes(dir / "teldic.txt", Sjis("0312345678,田中\r\n"));
  EXPECT_EQ(calllog::LookUpName("0312345678"), Sjis("田中 "));
}

TEST(PhoneBookLookupFiles, AFolderInPlaceOfThePhoneBookGivesNothing) {
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard cwd(dir.path());
  std::filesystem::create_directory(dir / "teldic.txt");
  EXPECT_EQ(calllog::LookUpName("0312345678"), "");
}

}  // namespace
