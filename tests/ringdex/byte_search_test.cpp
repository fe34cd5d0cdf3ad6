// The phone book's substring search against the standard library's, on texts
// made for it: digits everywhere (every number begins with 0), needles of
// every length up to a number field, found at every place of a 16-byte block
// and at the very end of the text, and near misses. The search that also
// stops at a byte which reading as text changes, against the same two
// searches done one after the other.

#include "ringdex/byte_search.h"
#include "support/guarded_memory.h"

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

// Near misses: each needle is a piece of the text with one of its bytes
// changed, at every place of the needle and every place of a 16-byte block.
// Changed to a byte the text never holds, it is found nowhere; changed to
// another digit, it may lie elsewhere, and the standard search says where.
TEST(FindBytes, FindsNoNeedleThatDiffersFromTheTextInOneByte) {
  const std::string text = DigitText(300, 11);
  for (std::size_t length = 3; length <= 24; ++length) {
    for (std::size_t at = 0; at + length <= text.size(); ++at) {
      for (std::size_t changed = 0; changed < length; ++changed) {
        std::string needle = text.substr(at, length);
        needle[changed] = 'x';
        ASSERT_EQ(calllog::FindBytes(text, needle), std::string_view::npos)
            << "length " << length << " taken at " << at << ", byte " << changed << " changed";
        needle[changed] = text[at + changed] == '9' ? '0' : static_cast<char>(text[at + changed] + 1);
        ASSERT_EQ(calllog::FindBytes(text, needle), std::string_view(text).find(needle))
            << "length " << length << " taken at " << at << ", byte " << changed << " made another digit";
      }
    }
  }
}

// The text ends (or begins) directly at a page that may not be read: a
// search that loads one block too many crashes here. Every text size up to
// a few blocks, needles found at the very end, near misses there, and
// needles found nowhere, so that the search runs to the end.
TEST(FindBytes, ReadsNothingOutsideTheText) {
  testing_support::GuardedMemory memory(4096);
  for (std::size_t size = 0; size <= 100; ++size) {
    const std::string bytes = DigitText(size, static_cast<unsigned>(size));
    for (std::size_t length = 1; length <= std::min<std::size_t>(size, 24); ++length) {
      const std::string tail = bytes.substr(size - length);
      std::string near_miss = tail;
      near_miss[length / 2] = 'x';
      const std::string nowhere(length, 'y');
      for (const std::string_view text : {memory.AtEnd(bytes), memory.AtStart(bytes)}) {
        for (const std::string& needle : {tail, near_miss, nowhere}) {
          ASSERT_EQ(calllog::FindBytes(text, needle), std::string_view(bytes).find(needle))
              << "text of " << size << " bytes, needle of " << length;
        }
      }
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

// What FindBytesOrTextModeByte must give, made of the plain searches.
calllog::RawTextFind Expected(std::string_view text, std::string_view needle) {
  using Kind = calllog::RawTextFind::Kind;
  std::size_t stop = std::string_view::npos;
  for (std::size_t i = 0; i < text.size() && stop == std::string_view::npos; ++i) {
    const bool lone_cr = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
    if (text[i] == '\x1A' || lone_cr) stop = i;
  }
  const std::size_t hit = text.find(needle);
  if (hit != std::string_view::npos && (stop == std::string_view::npos || hit < stop)) return {Kind::kNeedle, hit};
  if (stop != std::string_view::npos) return {Kind::kTextModeByte, stop};
  return {};
}

std::string Describe(const calllog::RawTextFind& found) {
  using Kind = calllog::RawTextFind::Kind;
  switch (found.kind) {
    case Kind::kNothing: return "nothing";
    case Kind::kNeedle: return "needle at " + std::to_string(found.at);
    case Kind::kTextModeByte: return "text-mode byte at " + std::to_string(found.at);
  }
  return "?";
}

TEST(FindBytesOrTextModeByte, FindsWhicheverComesFirstForEveryPlaceOfBoth) {
  // A phone book of CR LF lines; the needle and one text-mode byte are put at
  // every place of it, on both sides of each other and of every 16-byte block.
  std::string base;
  for (int i = 0; i < 5; ++i) base += "0311112222,x\r\n";
  for (const std::string_view needle : {std::string_view("0312345678"), std::string_view("123"),
                                        std::string_view("12"), std::string_view("7")}) {
    for (const char* stop : {"\x1A", "\r", "\r\n"}) {
      for (std::size_t at = 0; at + needle.size() <= base.size(); ++at) {
        for (std::size_t stop_at = 0; stop_at <= base.size(); stop_at += 3) {
          std::string text = base;
          text.replace(at, needle.size(), needle);
          text.insert(stop_at, stop);
          ASSERT_EQ(Describe(calllog::FindBytesOrTextModeByte(text, needle)), Describe(Expected(text, needle)))
              << "needle " << needle << " at " << at << ", " << (stop[0] == '\x1A' ? "26" : stop[1] ? "CR LF" : "CR")
              << " at " << stop_at;
        }
      }
    }
  }
}

TEST(FindBytesOrTextModeByte, ACarriageReturnBeforeALineFeedIsNoStop) {
  const std::string text = "0311112222,a\r\n0322223333,b\r\n0312345678,c\r\n";
  EXPECT_EQ(Describe(calllog::FindBytesOrTextModeByte(text, "0312345678")), "needle at 28");
  EXPECT_EQ(Describe(calllog::FindBytesOrTextModeByte(text, "0399999999")), "nothing");
  EXPECT_EQ(calllog::FindTextModeByte(text), std::string_view::npos);
  // The last byte: a carriage return with nothing after it is a lone one.
  EXPECT_EQ(Describe(calllog::FindBytesOrTextModeByte(text + "\r", "0399999999")),
            "text-mode byte at " + std::to_string(text.size()));
  EXPECT_EQ(calllog::FindTextModeByte(text + "\r"), text.size());
}

}  // namespace
