// The phone book lookup, on real phone book files in a temporary current folder.

#include "ringdex/caller_id.h"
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
      {"HyphenatedEntryDoesNotMatch", Sjis("03-1234-5678,山田商店\r\n"), "0312345678", ""},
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
