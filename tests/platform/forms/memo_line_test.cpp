// How much of a line the call list shows, the same for every toolkit: the
// line itself, or for a line of thousands of characters its start and an
// ellipsis, counted in CP932 characters and never cut inside one.

#include "platform/forms/memo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMax = TMemo::kMaxShownChars;
const std::string kEllipsis = "\x81\x63";  // …
const std::string kTwoByte = "\x8e\x52";   // 山

struct ShownCase {
  const char* name;
  std::string line;
  std::string shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class MemoShownLine : public ::testing::TestWithParam<ShownCase> {};

TEST_P(MemoShownLine, IsTheLineOrItsFirstCharactersAndAnEllipsis) {
  EXPECT_TRUE(TMemo::ShownLine(GetParam().line) == GetParam().shown)
      << TMemo::ShownLine(GetParam().line).size() << " bytes shown, " << GetParam().shown.size() << " expected";
}

std::string Times(const std::string& piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MemoShownLine,
    ::testing::ValuesIn(std::vector<ShownCase>{
        {"Empty", "", ""},
        {"ACallLine", "2005/06/10 14:03:27 " + kTwoByte + " 03-1234-5678", "2005/06/10 14:03:27 " + kTwoByte + " 03-1234-5678"},
        {"AsciiOfTheMostThatShows", std::string(kMax, 'a'), std::string(kMax, 'a')},
        {"AsciiOneLonger", std::string(kMax + 1, 'a'), std::string(kMax, 'a') + kEllipsis},
        {"MegabytesWithoutABreak", std::string(3 << 20, '7'), std::string(kMax, '7') + kEllipsis},
        // Twice the bytes of the limit, yet no more characters than it.
        {"TwoByteCharactersOfTheMostThatShows", Times(kTwoByte, kMax), Times(kTwoByte, kMax)},
        {"TwoByteCharactersOneLonger", Times(kTwoByte, kMax + 1), Times(kTwoByte, kMax) + kEllipsis},
        // The cut falls where a two-byte character begins: it goes whole.
        {"CutBeforeATwoByteCharacter", std::string(kMax - 1, 'a') + Times(kTwoByte, 2),
         std::string(kMax - 1, 'a') + kTwoByte + kEllipsis},
        // A lead byte whose second byte is missing counts as one character.
        {"LastByteALoneLeadByte", std::string(kMax - 1, 'a') + "\x8e", std::string(kMax - 1, 'a') + "\x8e"},
    }),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
