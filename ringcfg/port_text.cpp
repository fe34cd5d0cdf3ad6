/*
 * Reads typed text as a signed 32-bit number in one pass from left to right: blanks, sign, base
 * prefix, digits. Parse answers a malformed or oversized text with an empty result, which
 * ToInteger turns into a ConversionError quoting the whole text.
 */
#include "ringcfg/port_text.h"

#include "ringcfg/texts.h"

namespace port_text {
namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // Letters count only in base 16: 'a' gives 10, which base 10 refuses.
  return value < base ? value : -1;
}

// Length of the hexadecimal prefix at the start of `rest`, 0 for decimal.
std::size_t HexPrefixLength(std::string_view rest) {
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) return 1;
  if (rest.starts_with("0x") || rest.starts_with("0X")) return 2;
  return 0;
}

}  // namespace

std::optional<std::int32_t> Parse(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t prefix = HexPrefixLength(text.substr(i));
  const int base = prefix == 0 ? 10 : 16;
  i += prefix;
  // A lone sign or prefix, such as "-" or "0x", has no digits.
  if (i == text.size()) return std::nullopt;

  // The magnitude may reach 2^31 only for a negative number.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    // Checked after each digit, so the 64-bit product cannot overflow: at most 2^31 * 16 + 15.
    if (magnitude > limit) return std::nullopt;
  }
  // Negated before narrowing, since 2147483648 itself does not fit in 32 bits.
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ToInteger(std::string_view text) {
  if (auto value = Parse(text)) return *value;
  throw ConversionError(NotAnIntegerMessage(text));
}

std::string NotAnIntegerMessage(std::string_view text) {
  std::string message = "'";
  message += text;
  message += "' ";
  message += ringcfg_texts::kNotAnInteger;
  return message;
}

}  // namespace port_text
