// Every character of code page 932 against one table, on every platform: the
// Linux codec (iconv) and the Windows one (the system's code page 932) must
// decode each one or two bytes and encode each code point alike, the NEC and
// IBM extensions and their duplicates included. The table is
// data/cp932_table.txt (made from glibc's iconv by tools/cp932-table.cpp).

#include "platform/cp932.h"
#include "support/cp932_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::HexOf;

const testing_support::Cp932Table& TheTable() {
  static const testing_support::Cp932Table table = testing_support::ReadCp932Table(CP932_TABLE_FILE);
  return table;
}

std::string Utf8Of(std::uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

const std::string kReplacement = "\xEF\xBF\xBD";

// Collects differences and reports the first few with their count, so that a
// codec that is wrong everywhere does not print ten thousand lines.
class Differences {
 public:
  void Add(const std::string& what) {
    if (found_.size() < 20) found_.push_back(what);
    ++count_;
  }
  std::string Report() const {
    std::string text = std::to_string(count_) + " differences";
    for (const std::string& f : found_) text += "\n  " + f;
    return text;
  }
  int Count() const { return count_; }

 private:
  std::vector<std::string> found_;
  int count_ = 0;
};

TEST(Cp932Table, HoldsTheWholeCodePage) {
  // 191 single bytes, 6879 JIS characters, 83 NEC special characters, 374 NEC
  // selected and 388 IBM extensions, 1880 user-defined characters.
  EXPECT_EQ(TheTable().decode.size(), 9795u);
  EXPECT_EQ(TheTable().decode.at("\xED\x40"), 0x7E8Au);  // NEC selected IBM extension
  EXPECT_EQ(TheTable().decode.at("\xFA\x5C"), 0x7E8Au);  // its IBM duplicate
  EXPECT_EQ(TheTable().encode.at(0x7E8A), "\xFA\x5C");
}

TEST(Cp932Table, EveryOneAndTwoByteSequenceDecodesAsInTheTable) {
  Differences differences;
  auto check = [&](const std::string& bytes, const std::string& expected) {
    const std::string got = cp932::ToUtf8(bytes);
    if (got != expected) differences.Add(HexOf(bytes) + ": " + HexOf(got) + " instead of " + HexOf(expected));
  };
  for (int b = 0; b < 256; ++b) {
    const std::string single(1, static_cast<char>(b));
    const auto found = TheTable().decode.find(single);
    check(single, found != TheTable().decode.end() ? Utf8Of(found->second) : kReplacement);
    if (!cp932::IsLeadByte(static_cast<unsigned char>(b))) continue;
    for (int t = 0; t < 256; ++t) {
      const std::string pair{static_cast<char>(b), static_cast<char>(t)};
      const auto hit = TheTable().decode.find(pair);
      // Not a character: the lead byte alone is replaced and the next byte
      // read again on its own.
      check(pair, hit != TheTable().decode.end()
                      ? Utf8Of(hit->second)
                      : kReplacement + cp932::ToUtf8(std::string(1, static_cast<char>(t))));
    }
  }
  EXPECT_EQ(differences.Count(), 0) << differences.Report();
}

TEST(Cp932Table, EveryCodePointOfTheTableEncodesToItsBytes) {
  Differences differences;
  for (const auto& [code_point, bytes] : TheTable().encode) {
    const std::optional<std::string> got = cp932::FromUtf8(Utf8Of(code_point));
    if (got != bytes) {
      differences.Add(HexOf(Utf8Of(code_point)) + ": " + (got ? HexOf(*got) : "refused") +
                      " instead of " + HexOf(bytes));
    }
  }
  EXPECT_EQ(differences.Count(), 0) << differences.Report();
}

TEST(Cp932Table, OtherCodePointsHaveNoForm) {
  Differences differences;
  auto check = [&](std::uint32_t code_point) {
    if (TheTable().encode.count(code_point) != 0) return;
    const std::optional<std::string> got = cp932::FromUtf8(Utf8Of(code_point));
    if (got) differences.Add("U+" + HexOf(Utf8Of(code_point)) + " gave " + HexOf(*got));
  };
  for (std::uint32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) check(cp);
  }
  // Beyond the BMP: an emoji, 𠮟 (the JIS form of 叱), a private-use character.
  for (std::uint32_t cp : {0x1F600u, 0x20B9Fu, 0x100000u}) check(cp);
  EXPECT_EQ(differences.Count(), 0) << differences.Report();
}

}  // namespace
