/*
 * Reads a text table of CP932 codes into two maps, bytes to code point and back, and encodes UTF-8
 * text by looking up each code point. Tests can so get expected bytes from the table alone.
 */
#include "support/cp932_table.h"

#include "support/temp_dir.h"

#include <sstream>

namespace testing_support {
namespace {

// Takes two digits at a time, so "8140" gives the bytes 0x81 and 0x40; an odd last digit is
// ignored.
std::string BytesOfHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

}  // namespace

std::string HexOf(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Unsigned, because a negative char would index outside the digits.
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

Cp932Table ReadCp932Table(const std::filesystem::path& file) {
  Cp932Table t;
  std::istringstream in(ReadBytes(file));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string first, second, mark;
    fields >> first >> second >> mark;
    // A ">" line serves encoding only: code point second, bytes third. Other lines start with the
    // bytes and serve decoding, and encoding too when marked "=".
    if (first == ">") {
      t.encode[static_cast<std::uint32_t>(std::stoul(second, nullptr, 16))] = BytesOfHex(mark);
      continue;
    }
    const auto code_point = static_cast<std::uint32_t>(std::stoul(second, nullptr, 16));
    t.decode[BytesOfHex(first)] = code_point;
    if (mark == "=") t.encode[code_point] = BytesOfHex(first);
  }
  return t;
}

std::optional<std::string> EncodeByTable(const Cp932Table& table, std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t length = 1;
    std::uint32_t code_point = lead;
    if (lead >= 0xF0) {
      length = 4;
      code_point = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      code_point = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      code_point = lead & 0x1F;
    } else if (lead >= 0x80) {
      return std::nullopt;
    }
    if (i + length > utf8.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each following byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042.
      code_point = (code_point << 6) | (next & 0x3F);
    }
    const auto bytes = table.encode.find(code_point);
    // One character missing from the table fails the whole text, so no partial result is returned.
    if (bytes == table.encode.end()) return std::nullopt;
    out += bytes->second;
    i += length;
  }
  return out;
}

}  // namespace testing_support
