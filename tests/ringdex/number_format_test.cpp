// Number formatting: the fixed prefix rules and the area records of a real
// area-code file in a temporary current folder.

#include "ringdex/caller_id.h"

#include "encoded_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using testing_support::Sjis;

// Runs the number formatter over a table of area files and numbers and checks both of its results:
// the hyphenated number it returns and the area note it writes into the caller's string. Each row
// becomes one run of the parameterised test, which enters a temporary folder of its own, writes
// the row's bytes there as shigai.txt and then formats. The folder must be current before the
// call, since the formatter is given no path. A last test calls the area-code step alone, with a
// number that a fixed grouping would otherwise claim.
struct FormatCase {
  const char* name;
  // Written byte for byte, in whatever encoding the row is about. Only std::nullopt means no file;
  // an empty string would still create one of zero bytes.
  std::optional<std::string> area_file;  // no file when empty
  std::string number;
  std::string expected_number;
  // The whole note with its leading space. An empty string demands that an old note is cleared,
  // not merely that none is added.
  std::string expected_note;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The fields are exchange, prefix, pattern and area. For 0612345678 the prefix 06 puts the first
// hyphen after two digits and the pattern 061234 the second after six: 06-1234-5678. The note
// names the area first, then the exchange with 局 behind it.
const std::string kCentral = Sjis("中央,06,061234,北町\r\n");

// Hyphens and note can come from different sources: with the record 携帯,090,0,全国 the number
// 09012345678 keeps its fixed grouping 090-1234-5678, yet takes the note of the record. The longer
// prefix 0800 has to win over 080, so 08001234567 becomes 0800-123-4567 while 08012345678 becomes
// 080-1234-5678. Japanese literals without Sjis are UTF-8 input, and their expected note is still
// CP932.
std::vector<FormatCase> FormatCases() {
  return {
      {"AreaRecordPutsTheSecondHyphenDirectlyBehindThePrefix", kCentral, "0612345678", "06-1234-5678",
       Sjis(" >北町 中央局")},
      // Saved by today's editors: read in CP932 all the same.
      {"AreaFileInUtf8", std::string("中央,06,061234,北町\r\n"), "0612345678", "06-1234-5678", Sjis(" >北町 中央局")},
      {"AreaFileInUtf8WithAMark", encoded_text::Utf8WithMark("中央,06,061234,北町\n"), "0612345678", "06-1234-5678",
       Sjis(" >北町 中央局")},
      {"AreaFileInUtf16", encoded_text::Utf16Le(u"中央,06,061234,北町\r\n"), "0612345678", "06-1234-5678",
       Sjis(" >北町 中央局")},
      {"FirstMatchingRecordInFileOrderWins", Sjis("甲,06,0612,東\r\n乙,061,061234,西\r\n"), "0612345678",
       "06-12-345678", Sjis(" >東 甲局")},
      {"RecordsAfterANonMatchingOneAreTried", Sjis("甲,03,0312,東\r\n") + kCentral, "0612345678",
       "06-1234-5678", Sjis(" >北町 中央局")},
      {"FourthFieldKeepsItsCommas", Sjis("中央,06,061234,北町,二丁目\r\n"), "0612345678", "06-1234-5678",
       Sjis(" >北町,二丁目 中央局")},
      {"TwoCommaRecordHasAnEmptyPatternAndItsThirdPartAsArea", "a,b,c\r\n", "b123", "--b123",
       Sjis(" >c a局")},
      // Words longer than 16 bytes, where the search for white space works a block at a time.
      {"EveryKindOfWhiteSpaceSeparatesLongRecords",
       Sjis("東京都中央区,03,0312,東\t大阪府北区,04,0412,西 兵庫県南区,05,0512,南\v京都府北区,06,061234,北町\f"),
       "0612345678", "06-1234-5678", Sjis(" >北町 京都府北区局")},
      {"BytesOfJapaneseCharactersNeverEndALongRecord", Sjis("九州近畿金銀区価格,06,061234,北町\r\n"),
       "0612345678", "06-1234-5678", Sjis(" >北町 九州近畿金銀区価格局")},
      {"OneCommaRecordNeverMatches", "a,06\r\n", "0612345678", "0612345678", ""},
      // Where the search looks first: a comma, the number's first byte, then
      // its second byte or a comma.
      {"OneBytePrefixMatches", "a,0,0612,x\r\n", "0612345678", "0-612-345678", Sjis(" >x a局")},
      {"FieldThreeThatLooksLikeAPrefixDoesNotMatch", "a,05,0612,x\r\nb,06,061234,y\r\n", "0612345678",
       "06-1234-5678", Sjis(" >y b局")},
      {"RecordWithAnEmptyExchangeMatches", ",06,061234,y\r\n", "0612345678", "06-1234-5678", Sjis(" >y 局")},
      {"PrefixLongerThanTheNumberDoesNotMatch", "a,06123,0612,x\r\n", "0612", "0612", ""},
      {"EmptyPrefixNeverMatches", "a,,0612,x\r\n", "0612345678", "0612345678", ""},
      // The comma that closes an empty prefix is no first byte of a prefix,
      // neither near the end of the file nor where 16 places are looked at at once.
      {"NumberBeginningWithACommaMatchesNoEmptyPrefix", "a,,1,x\r\n", ",1", ",1", ""},
      {"NumberBeginningWithACommaMatchesNoEmptyPrefixInALongFile",
       "exchange,03,0312,area\r\nexchange,04,0412,area\r\na,,1,x\r\nb,,1,y\r\n", ",1", ",1", ""},
      {"CommaAloneMatchesNoEmptyPrefix", "a,,,x\r\n", ",", ",", ""},
      {"CommasMatchNoEmptyPrefixInALongFile", std::string(40, ' ') + "a,,,x\r\n" + std::string(40, ' '), ",,",
       ",,", ""},
      {"NumberShorterThanThePatternGetsItsHyphenAppended", kCentral, "0612", "06-12-",
       Sjis(" >北町 中央局")},
      {"NoMatchingRecordLeavesTheNumberAndClearsTheNote", kCentral, "0312345678", "0312345678", ""},
      {"CtrlZEndsTheAreaFile", "\x1A" + kCentral, "0612345678", "0612345678", ""},
      {"MissingAreaFileLeavesTheNumberAndClearsTheNote", std::nullopt, "0612345678", "0612345678", ""},
      {"MobileNumberUsesTheFixedGrouping", kCentral, "09012345678", "090-1234-5678", ""},
      {"FixedGroupingWinsOverAnAreaRecordButTakesItsNote", Sjis("携帯,090,0,全国\r\n"), "09012345678",
       "090-1234-5678", Sjis(" >全国 携帯局")},
      {"FixedGroupingStillWorksWithoutAnAreaFile", std::nullopt, "08012345678", "080-1234-5678", ""},
      {"FreeDialUsesItsOwnGrouping", kCentral, "0120123456", "0120-123-456", ""},
      {"FreeDial0800IsNotGroupedAsAMobileNumber", std::nullopt, "08001234567", "0800-123-4567", ""},
      {"FreeDial0800TakesTheNoteOfARecordThatBeginsIt", Sjis("無料,0800,0,全国\r\n"), "08001234567",
       "0800-123-4567", Sjis(" >全国 無料局")},
      {"MobileNumberOn080BesideTheFreeDialRowKeepsItsGrouping", std::nullopt, "08012345678", "080-1234-5678", ""},
      {"MobilePrefix040IsGrouped", std::nullopt, "04012345678", "040-1234-5678", ""},
      {"IpPhonePrefix050IsGrouped", std::nullopt, "05012345678", "050-1234-5678", ""},
      {"MobilePrefix060IsGrouped", std::nullopt, "06012345678", "060-1234-5678", ""},
      {"MobilePrefix070IsGrouped", std::nullopt, "07012345678", "070-1234-5678", ""},
      {"BarePrefixGetsBothHyphensAppended", std::nullopt, "090", "090--", ""},
      {"BareFreeDialPrefixGetsBothHyphensAppended", std::nullopt, "0120", "0120--", ""},
      {"ShortNumberDoesNotFitAPrefixRow", std::nullopt, "09", "09", ""},
      {"EmptyNumberStaysEmpty", kCentral, "", "", ""},
  };
}

class NumberFormatting : public testing::TestWithParam<FormatCase> {
 protected:
  // Must stand before cwd_, whose initialiser reads its path. Members are destroyed in reverse, so
  // the guard goes before the folder does.
  testing_support::TempDir dir_;
  testing_support::CurrentDirGuard cwd_{dir_.path()};
};

TEST_P(NumberFormatting, HyphenatesAndSetsTheAreaNote) {
  const FormatCase& c = GetParam();
  if (c.area_file) testing_support::WriteBytes(dir_ / "shigai.txt", *c.area_file);
  // A formatter that wrote the note only on a match would leave this text standing and fail the
  // rows that expect an empty note.
  std::string note = "left from the last call";
  EXPECT_EQ(calllog::FormatNumber(c.number, note), c.expected_number);
  EXPECT_EQ(note, c.expected_note);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFormatting, testing::ValuesIn(FormatCases()),
                         [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// For this number FormatNumber would give 090-1234-5678. The area step follows the record instead:
// its pattern 09012 has five digits, so the second hyphen falls after the fifth.
TEST(AreaCodeFormatting, KnowsNothingOfTheFixedGroupings) {
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard cwd(dir.path());
  testing_support::WriteBytes(dir / "shigai.txt", Sjis("携帯,090,09012,全国\r\n"));
  std::string note;
  EXPECT_EQ(calllog::FormatByAreaCode("09012345678", note), "090-12-345678");
  EXPECT_EQ(note, Sjis(" >全国 携帯局"));
}

}  // namespace
