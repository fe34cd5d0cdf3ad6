// Writes the CP932 table of tests/platform/data/cp932_table.txt from glibc's
// iconv, the conversion ringdex uses on Linux:
//   g++ -std=c++20 tools/cp932-table.cpp -o /tmp/cp932-table
//   /tmp/cp932-table > tests/platform/data/cp932_table.txt
// The Windows build's codec (the system's code page 932) must give the same.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Both descriptors serve thousands of calls, and a failed conversion can leave one in a
// half-finished state, so the first call resets it before each input. Input that is invalid or
// stops in mid-character gives false and leaves `out` as it was.
bool Convert(iconv_t cd, const std::string& in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char buffer[64];
  char* dst = buffer;
  std::size_t dst_left = sizeof buffer;
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) return false;
  // A call without input makes iconv write out what it still holds back; without it `out` could
  // lack its last character.
  if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<std::size_t>(-1)) return false;
  out.assign(buffer, dst);
  return true;
}

// The loop variable is unsigned so that a byte such as 0x82 prints as 82; a negative char would
// widen to FFFFFF82 and be cut to fit `part`.
std::string Hex(const std::string& bytes) {
  std::string out;
  char part[4];
  for (unsigned char c : bytes) {
    std::snprintf(part, sizeof part, "%02X", c);
    out += part;
  }
  return out;
}

// The gap between the two ranges holds the one-byte half-width katakana: 0xB1 is a character by
// itself, while 0x82 needs a second byte.
bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

int main() {
  // Naming the byte order keeps a byte order mark out of the output, so one character is exactly
  // four bytes, highest first.
  iconv_t decode = iconv_open("UTF-32BE", "CP932");
  iconv_t encode = iconv_open("CP932", "UTF-32BE");
  if (decode == reinterpret_cast<iconv_t>(-1) || encode == reinterpret_cast<iconv_t>(-1)) return 1;

  // Every character of one or two bytes, and what it decodes to.
  std::map<std::string, std::uint32_t> decoded;
  std::string out;
  for (int b = 0; b < 256; ++b) {
    if (IsLead(b)) {
      for (int t = 0x40; t <= 0xFC; ++t) {
        const std::string in{static_cast<char>(b), static_cast<char>(t)};
        // Four bytes mean exactly one code point; pairs iconv refuses stay out of the map.
        if (Convert(decode, in, out) && out.size() == 4) {
          decoded[in] = (std::uint32_t(std::uint8_t(out[0])) << 24) | (std::uint8_t(out[1]) << 16) |
                        (std::uint8_t(out[2]) << 8) | std::uint8_t(out[3]);
        }
      }
    } else {
      const std::string in(1, static_cast<char>(b));
      if (Convert(decode, in, out) && out.size() == 4) {
        decoded[in] = (std::uint8_t(out[2]) << 8) | std::uint8_t(out[3]);
      }
    }
  }

  std::printf("# Code page 932 as ringdex converts it: glibc iconv's CP932, the Windows code\n");
  std::printf("# page with the NEC and IBM extensions. Made by tools/cp932-table.cpp.\n");
  std::printf("# <bytes> <code point> [=]: the bytes decode to the code point; '=' marks\n");
  std::printf("#   the bytes the code point is encoded to (one of several duplicates).\n");
  std::printf("# > <code point> <bytes>: a code point encoded to bytes that decode to another.\n");
  std::printf("# Byte sequences not listed are not CP932; code points not listed have no form.\n");
  std::map<std::uint32_t, std::string> encoded;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates are no characters, and UTF-32 has no valid form for them.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string in{static_cast<char>(cp >> 24), static_cast<char>(cp >> 16),
                         static_cast<char>(cp >> 8), static_cast<char>(cp)};
    // glibc drops the language tags (U+E0000 to U+E007F): no form either.
    if (Convert(encode, in, out) && !out.empty()) encoded[cp] = out;
  }
  // The map is sorted by bytes, so each run prints the same order. When two byte sequences decode
  // to one code point, only the one the encoder picks gets the mark.
  for (const auto& [bytes, cp] : decoded) {
    auto e = encoded.find(cp);
    std::printf("%s %04X%s\n", Hex(bytes).c_str(), cp,
                (e != encoded.end() && e->second == bytes) ? " =" : "");
  }
  for (const auto& [cp, bytes] : encoded) {
    auto d = decoded.find(bytes);
    // This catches the one-way forms, whose bytes do not lead back to the code point.
    if (d == decoded.end() || d->second != cp) std::printf("> %04X %s\n", cp, Hex(bytes).c_str());
  }
  return 0;
}
