#pragma once

// The CP932 table of tests/platform/data/cp932_table.txt (every character of
// code page 932 as both codecs must convert it), and an encoder over such a
// table alone: a conversion the tests can hold a codec's results against.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

struct Cp932Table {
  std::map<std::string, std::uint32_t> decode;  // bytes -> code point
  std::map<std::uint32_t, std::string> encode;  // code point -> bytes
};

Cp932Table ReadCp932Table(const std::filesystem::path& file);

// UTF-8 text in CP932 by the table; nothing when the text is not UTF-8 or
// holds a character without a CP932 form.
std::optional<std::string> EncodeByTable(const Cp932Table& table, std::string_view utf8);

// Bytes in hex, two upper-case digits a byte, as the tables write them.
std::string HexOf(std::string_view bytes);

}  // namespace testing_support
