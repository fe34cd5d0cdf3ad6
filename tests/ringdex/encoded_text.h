#pragma once

// A text in the encodings an editor saves a file in, made from literals
// without the codec under test: UTF-16 from u"" literals, UTF-8 from the
// source's own (UTF-8) literals.

#include <string>
#include <string_view>

namespace encoded_text {

inline std::string Utf16(std::u16string_view text, bool little_endian, bool with_mark = true) {
  std::string bytes = with_mark ? (little_endian ? std::string("\xFF\xFE") : std::string("\xFE\xFF")) : "";
  for (char16_t unit : text) {
    const char lo = static_cast<char>(unit & 0xFF);
    const char hi = static_cast<char>(unit >> 8);
    bytes += little_endian ? lo : hi;
    bytes += little_endian ? hi : lo;
  }
  return bytes;
}

inline std::string Utf16Le(std::u16string_view text) { return Utf16(text, true); }
inline std::string Utf16Be(std::u16string_view text) { return Utf16(text, false); }
inline std::string Utf8WithMark(std::string_view utf8) { return "\xEF\xBB\xBF" + std::string(utf8); }

}  // namespace encoded_text
