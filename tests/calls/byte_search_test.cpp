// The phone book's substring search against the standard library's, on texts
// made for it: digits everywhere (every number begins with 0), needles of
// every length up to a number field, found at every place of a 16-byte block
// and at the very end of the text, and near misses.

#include "ringdex/byte_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// A phone book of digits and commas, the worst case for a first-byte search.
std::string DigitText(std::size_t size, unsigned seed) {
  std::string text(size, '0');
  for (char& c : text) {
    seed = seed * 1103515245u + 12345u;
    const unsigned r = (seed >> 16) % 13;
    c = r < 10 ? static_cast<char>('0' + r) : (r == 10 ? ',' : (r == 11 ? '\r' : '\n'));
  }
  return text;
}

TEST(FindBytes, FindsWhatTheStandardSearchFindsForEveryLengthAndPlace) {
  const std::string text = DigitText(300, 7);
  for (std::size_t length = 1; length <= 20; ++length) {
    for (std::size_t at = 0; at + length <= text.size(); ++at) {
      const std::string_view needle(text.data() + at, length);
      ASSERT_EQ(calllog::FindBytes(text, needle), std::string_view(text).find(needle))
          << "length " << length << " taken at " << at;
    }
  }
}

TEST(FindBytes, FindsNothingWhereOnlyTheFirstMiddleAndLastBytesFit) {
  //                     the first, middle and last bytes of 0312345678 fit, the rest not
  const std::string text = std::string(40, ',') + "0399945998" + std::string(40, ',');
  EXPECT_EQ(calllog::FindBytes(text, "0312345678"), std::string_view::npos);
  EXPECT_EQ(calllog::FindBytes(text + "0312345678", "0312345678"), text.size());
}

TEST(FindBytes, HandlesTheEdges) {
  EXPECT_EQ(calllog::FindBytes("", ""), 0u);
  EXPECT_EQ(calllog::FindBytes("abc", ""), 0u);
  EXPECT_EQ(calllog::FindBytes("", "a"), std::string_view::npos);
  EXPECT_EQ(calllog::FindBytes("ab", "abc"), std::string_view::npos);
  EXPECT_EQ(calllog::FindBytes("abc", "abc"), 0u);
  // A needle ending exactly at the text's last byte, after every block size.
  for (std::size_t size = 10; size <= 70; ++size) {
    const std::string text = std::string(size - 10, '0') + "0312345678";
    EXPECT_EQ(calllog::FindBytes(text, "0312345678"), size - 10) << size;
  }
  // Bytes above 0x7F compare as bytes.
  EXPECT_EQ(calllog::FindBytes("x\x8E\x52\x93\x63\x8F\xA4", "\x93\x63\x8F"), 3u);
}

}  // namespace
