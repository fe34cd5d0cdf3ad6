#include "ringdex/text_encoding.h"

#include "platform/cp932.h"

#include <cstdint>
#include <cstring>

namespace calllog {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at`, or 0 when none begins
// there (a stray byte, an overlong form, a surrogate, beyond U+10FFFF, cut off).
std::size_t ValidSequenceAt(std::string_view bytes, std::size_t at) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  const std::size_t left = bytes.size() - at;
  const unsigned char b0 = s[0];
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return left >= 2 && IsContinuation(s[1]) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3 || !IsContinuation(s[1]) || !IsContinuation(s[2])) return 0;
    if (b0 == 0xE0 && s[1] < 0xA0) return 0;   // overlong
    if (b0 == 0xED && s[1] >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4 || !IsContinuation(s[1]) || !IsContinuation(s[2]) || !IsContinuation(s[3])) return 0;
    if (b0 == 0xF0 && s[1] < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && s[1] >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

// Where the next byte beyond ASCII lies, eight bytes at a time.
std::size_t NextNonAscii(std::string_view bytes, std::size_t from) {
  std::size_t i = from;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
  }
  return bytes.size();
}

// Valid UTF-8 with at least one character beyond ASCII. A CP932 file fails at
// its first Japanese character, so this costs next to nothing for one.
bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyond_ascii = false;
  for (std::size_t i = NextNonAscii(bytes, 0); i < bytes.size(); i = NextNonAscii(bytes, i)) {
    const std::size_t n = ValidSequenceAt(bytes, i);
    if (n == 0) return false;
    beyond_ascii = true;
    i += n;
  }
  return beyond_ascii;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t DecodeUtf8(std::string_view bytes, std::size_t at, std::size_t length) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  switch (length) {
    case 1: return s[0];
    case 2: return (char32_t{s[0] & 0x1Fu} << 6) | (s[1] & 0x3Fu);
    case 3: return (char32_t{s[0] & 0x0Fu} << 12) | (char32_t{s[1] & 0x3Fu} << 6) | (s[2] & 0x3Fu);
    default:
      return (char32_t{s[0] & 0x07u} << 18) | (char32_t{s[1] & 0x3Fu} << 12) | (char32_t{s[2] & 0x3Fu} << 6) |
             (s[3] & 0x3Fu);
  }
}

// One character of the file: its code point (U+FFFD for what is none) and
// its length in the file's bytes.
struct Character {
  char32_t code;
  std::size_t length;
};

Character NextCharacter(std::string_view bytes, std::size_t at, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be) {
    const bool little = encoding == TextEncoding::kUtf16Le;
    const auto unit_at = [&](std::size_t i) -> char32_t {
      const auto lo = static_cast<unsigned char>(bytes[i + (little ? 0 : 1)]);
      const auto hi = static_cast<unsigned char>(bytes[i + (little ? 1 : 0)]);
      return (char32_t{hi} << 8) | lo;
    };
    if (bytes.size() - at < 2) return {kReplacement, bytes.size() - at};  // an odd last byte
    const char32_t unit = unit_at(at);
    if (unit >= 0xD800 && unit <= 0xDBFF && bytes.size() - at >= 4) {
      const char32_t low = unit_at(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) return {0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), 4};
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) return {kReplacement, 2};  // a surrogate without its pair
    return {unit, 2};
  }
  const std::size_t n = ValidSequenceAt(bytes, at);
  if (n == 0) return {kReplacement, 1};
  return {DecodeUtf8(bytes, at, n), n};
}

// The file's characters as UTF-8, the byte-order mark dropped; what is no
// character becomes U+FFFD.
std::string AsUtf8(std::string_view bytes, TextEncoding encoding) {
  const std::size_t start = ByteOrderMark(encoding).size();
  std::string utf8;
  utf8.reserve(bytes.size() * 3 / 2);
  for (std::size_t i = start; i < bytes.size();) {
    const Character c = NextCharacter(bytes, i, encoding);
    AppendUtf8(c.code, utf8);
    i += c.length;
  }
  return utf8;
}

// The number of CP932 characters in `cp932`.
std::size_t CharacterCount(std::string_view cp932) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < cp932.size(); ++count) {
    i += cp932::IsLeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
  }
  return count;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return TextEncoding::kUtf8WithMark;
  if (bytes.starts_with(kUtf16LeMark)) return TextEncoding::kUtf16Le;
  if (bytes.starts_with(kUtf16BeMark)) return TextEncoding::kUtf16Be;
  return IsUtf8BeyondAscii(bytes) ? TextEncoding::kUtf8 : TextEncoding::kCp932;
}

std::string_view ByteOrderMark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8WithMark: return kUtf8Mark;
    case TextEncoding::kUtf16Le: return kUtf16LeMark;
    case TextEncoding::kUtf16Be: return kUtf16BeMark;
    case TextEncoding::kCp932:
    case TextEncoding::kUtf8: break;
  }
  return {};
}

std::string ToCp932(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kCp932: return std::string(bytes);
    case TextEncoding::kUtf8: return cp932::FromUtf8Lossy(bytes);
    // Decoded here first (what is no character one U+FFFD each), so that
    // the text is the one MapToCp932 gives.
    default: return cp932::FromUtf8Lossy(AsUtf8(bytes, encoding));
  }
}

std::string FromCp932(std::string_view cp932_text, TextEncoding encoding) {
  if (encoding == TextEncoding::kCp932) return std::string(cp932_text);
  const std::string utf8 = cp932::ToUtf8(cp932_text);
  if (encoding == TextEncoding::kUtf8 || encoding == TextEncoding::kUtf8WithMark) return utf8;
  const bool little = encoding == TextEncoding::kUtf16Le;
  std::string out;
  const auto put_unit = [&](char32_t unit) {
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>(unit >> 8);
    out += little ? lo : hi;
    out += little ? hi : lo;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const Character c = NextCharacter(utf8, i, TextEncoding::kUtf8);
    if (c.code >= 0x10000) {
      put_unit(0xD800 + ((c.code - 0x10000) >> 10));
      put_unit(0xDC00 + ((c.code - 0x10000) & 0x3FF));
    } else {
      put_unit(c.code);
    }
    i += c.length;
  }
  return out;
}

MappedText MapToCp932(std::string_view bytes, TextEncoding encoding) {
  MappedText mapped;
  if (encoding == TextEncoding::kCp932) {
    mapped.text.assign(bytes);
    mapped.file_offset.resize(bytes.size() + 1);
    for (std::size_t i = 0; i <= bytes.size(); ++i) mapped.file_offset[i] = i;
    return mapped;
  }
  // The characters with their offsets, then the text converted whole: the
  // lossy conversion gives one CP932 character (or one '?') for each.
  std::vector<std::size_t> starts;
  std::string utf8;
  for (std::size_t i = ByteOrderMark(encoding).size(); i < bytes.size();) {
    const Character c = NextCharacter(bytes, i, encoding);
    starts.push_back(i);
    AppendUtf8(c.code, utf8);
    i += c.length;
  }
  std::string cp932_text = cp932::FromUtf8Lossy(utf8);
  if (CharacterCount(cp932_text) != starts.size()) {
    // Not one for one after all: each character on its own.
    cp932_text.clear();
    std::string one;
    for (std::size_t i = 0; i < utf8.size();) {
      const Character c = NextCharacter(utf8, i, TextEncoding::kUtf8);
      const std::string piece = cp932::FromUtf8Lossy(utf8.substr(i, c.length));
      cp932_text += piece.empty() ? std::string("?") : piece.substr(0, cp932::IsLeadByte(static_cast<unsigned char>(piece[0])) ? 2 : 1);
      i += c.length;
    }
  }
  mapped.text = std::move(cp932_text);
  mapped.file_offset.reserve(mapped.text.size() + 1);
  std::size_t character = 0;
  for (std::size_t i = 0; i < mapped.text.size(); ++character) {
    const bool two = cp932::IsLeadByte(static_cast<unsigned char>(mapped.text[i])) && i + 1 < mapped.text.size();
    for (int k = 0; k < (two ? 2 : 1); ++k) mapped.file_offset.push_back(starts[character]);
    i += two ? 2 : 1;
  }
  mapped.file_offset.push_back(bytes.size());
  return mapped;
}

}  // namespace calllog
