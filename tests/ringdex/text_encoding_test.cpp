// The encodings a data file is read in: which one a file's bytes are taken
// for, and the CP932 text each gives.

#include "ringdex/text_encoding.h"

#include "encoded_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using calllog::TextEncoding;
using encoded_text::Utf16Be;
using encoded_text::Utf16Le;
using encoded_text::Utf16;
using encoded_text::Utf8WithMark;
using testing_support::Sjis;

struct EncodingCase {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
  std::string cp932;  // what the text reads as
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

std::vector<EncodingCase> EncodingCases() {
  return {
      {"Cp932", Sjis("0312345678,東京本社\r\n"), TextEncoding::kCp932, Sjis("0312345678,東京本社\r\n")},
      {"AsciiAloneIsCp932", "0312345678,abc\r\n", TextEncoding::kCp932, "0312345678,abc\r\n"},
      {"Empty", "", TextEncoding::kCp932, ""},
      {"Utf8WithoutMark", "0312345678,東京本社\r\n", TextEncoding::kUtf8, Sjis("0312345678,東京本社\r\n")},
      {"Utf8WithMark", Utf8WithMark("0312345678,東京本社\n"), TextEncoding::kUtf8WithMark,
       Sjis("0312345678,東京本社\n")},
      {"Utf16LittleEndian", Utf16Le(u"0312345678,東京本社\r\n"), TextEncoding::kUtf16Le,
       Sjis("0312345678,東京本社\r\n")},
      {"Utf16BigEndian", Utf16Be(u"0312345678,東京本社\r\n"), TextEncoding::kUtf16Be,
       Sjis("0312345678,東京本社\r\n")},
      // Half-width katakana in CP932 are single bytes from 0xA1: stray
      // continuation bytes for UTF-8.
      {"HalfWidthKatakanaAreCp932", Sjis("0312345678,ﾔﾏﾀﾞ\r\n"), TextEncoding::kCp932, Sjis("0312345678,ﾔﾏﾀﾞ\r\n")},
      // Valid UTF-8 up to a byte that is not: the file is CP932 after all.
      {"Utf8ThatBreaksLateIsCp932", "0312345678,東京\r\n" + Sjis("0398765432,大阪\r\n"), TextEncoding::kCp932,
       "0312345678,東京\r\n" + Sjis("0398765432,大阪\r\n")},
      {"Utf8CutInsideItsLastCharacterIsCp932", std::string("0312345678,\xE6\x9D"), TextEncoding::kCp932,
       std::string("0312345678,\xE6\x9D")},
      // Characters that CP932 lacks: one '?' each, never a broken byte.
      {"Utf8CharacterCp932LacksIsAQuestionMark", "0312345678,山田😀商店\r\n", TextEncoding::kUtf8,
       Sjis("0312345678,山田?商店\r\n")},
      {"Utf16CharacterCp932LacksIsAQuestionMark", Utf16Le(u"0312345678,한국\r\n"), TextEncoding::kUtf16Le,
       "0312345678,??\r\n"},
      {"Utf16UnpairedSurrogateIsAQuestionMark", Utf16Le(u"03,a\xD800" u"b"), TextEncoding::kUtf16Le, "03,a?b"},
      {"Utf16OddLastByteIsAQuestionMark", Utf16Le(u"03,a") + "x", TextEncoding::kUtf16Le, "03,a?"},
      {"Utf8WithMarkAndABrokenSequence", Utf8WithMark("03,a\xFF" "b"), TextEncoding::kUtf8WithMark, "03,a?b"},
      // A lead byte whose sequence is cut off: one '?', and the bytes after
      // it read again on their own.
      {"Utf8WithMarkAndACutSequence", Utf8WithMark("03,a\xE6" "Ab"), TextEncoding::kUtf8WithMark, "03,a?Ab"},
      // Ctrl-Z and carriage returns are characters like the others here;
      // the word rules apply to the converted text.
      {"Utf16CtrlZIsKeptForTheWordRules", Utf16Le(u"03,a\x1A" u"04,b"), TextEncoding::kUtf16Le, "03,a\x1A" "04,b"},
      // U+1A0D holds the byte 0x1A: no Ctrl-Z in the text.
      {"Utf16UnitHoldingByte26IsNoCtrlZ", Utf16Le(u"03,\x1A0D"), TextEncoding::kUtf16Le, "03,?"},
  };
}

class Encodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, AreDetectedAndReadAsCp932) {
  const EncodingCase& c = GetParam();
  EXPECT_EQ(calllog::DetectEncoding(c.bytes), c.encoding);
  EXPECT_EQ(calllog::ToCp932(c.bytes, c.encoding), c.cp932);
}

TEST_P(Encodings, MapEachCharacterToItsPlaceInTheFile) {
  const EncodingCase& c = GetParam();
  const calllog::MappedText mapped = calllog::MapToCp932(c.bytes, c.encoding);
  EXPECT_EQ(mapped.text, c.cp932);
  ASSERT_EQ(mapped.file_offset.size(), mapped.text.size() + 1);
  EXPECT_EQ(mapped.file_offset.back(), c.bytes.size());
  // Offsets rise with the text, and the text from each character's offset
  // on reads as the text from that character on.
  for (std::size_t i = 0; i < mapped.text.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) ASSERT_LE(mapped.file_offset[i - 1], mapped.file_offset[i]);
    if (i > 0 && mapped.file_offset[i] == mapped.file_offset[i - 1]) continue;  // the second byte of a character
    const std::string rest = c.encoding == TextEncoding::kCp932 || c.encoding == TextEncoding::kUtf8
                                 ? c.bytes.substr(mapped.file_offset[i])
                                 : std::string(calllog::ByteOrderMark(c.encoding)) + c.bytes.substr(mapped.file_offset[i]);
    ASSERT_EQ(calllog::ToCp932(rest, c.encoding), mapped.text.substr(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Encodings, testing::ValuesIn(EncodingCases()),
                         [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  TextEncoding encoding;
  std::string expected;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WrittenText : public testing::TestWithParam<WriteCase> {};

TEST_P(WrittenText, IsTheCp932TextInTheFilesEncodingWithoutAMark) {
  EXPECT_EQ(calllog::FromCp932(Sjis("0312345678,鈴木　医院\r\n"), GetParam().encoding), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenText,
    testing::Values(WriteCase{"Cp932", TextEncoding::kCp932, Sjis("0312345678,鈴木　医院\r\n")},
                    WriteCase{"Utf8", TextEncoding::kUtf8, "0312345678,鈴木　医院\r\n"},
                    WriteCase{"Utf8WithMark", TextEncoding::kUtf8WithMark, "0312345678,鈴木　医院\r\n"},
                    WriteCase{"Utf16Le", TextEncoding::kUtf16Le, Utf16(u"0312345678,鈴木　医院\r\n", true, false)},
                    WriteCase{"Utf16Be", TextEncoding::kUtf16Be, Utf16(u"0312345678,鈴木　医院\r\n", false, false)}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

}  // namespace
