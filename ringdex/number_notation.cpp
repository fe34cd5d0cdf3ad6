#include "ringdex/number_notation.h"

#include "platform/cp932.h"

namespace calllog {
namespace {

constexpr std::string_view kCountryCode = "+81";

// One character of a notation: the digit it stands for ('\0' for a
// separator), and its length in bytes; nothing for a character that is no
// part of a number's notation.
struct NotationCharacter {
  char digit;
  std::size_t length;
};

std::optional<NotationCharacter> ReadNotationCharacter(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte >= '0' && byte <= '9') return NotationCharacter{static_cast<char>(byte), 1};
  if (byte == '-' || byte == '(' || byte == ')') return NotationCharacter{'\0', 1};
  if (at + 1 >= text.size()) return std::nullopt;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (byte == 0x82 && second >= 0x4F && second <= 0x58) {
    return NotationCharacter{static_cast<char>('0' + (second - 0x4F)), 2};  // ０ to ９
  }
  // －, ‐, ー, （ and ）
  if (byte == 0x81 && (second == 0x7C || second == 0x5D || second == 0x5B || second == 0x69 || second == 0x6A)) {
    return NotationCharacter{'\0', 2};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> NotationEnd(std::string_view text, std::string_view number) {
  if (number.empty()) return std::nullopt;
  std::size_t at = 0;
  std::size_t matched = 0;  // digits of `number` matched so far
  if (text.starts_with(kCountryCode)) {
    if (number[0] != '0') return std::nullopt;
    at = kCountryCode.size();
    matched = 1;
  }
  while (at < text.size()) {
    const std::optional<NotationCharacter> c = ReadNotationCharacter(text, at);
    if (!c) break;
    if (c->digit != '\0') {
      // A digit more than the number has, or another one: not this number.
      if (matched == number.size() || number[matched] != c->digit) return std::nullopt;
      ++matched;
    }
    at += c->length;
  }
  if (matched != number.size()) return std::nullopt;
  return at;
}

std::string NormalisedNumber(std::string_view typed) {
  std::string number;
  std::size_t at = 0;
  if (typed.starts_with(kCountryCode)) {
    number += '0';
    at = kCountryCode.size();
  }
  while (at < typed.size()) {
    if (const std::optional<NotationCharacter> c = ReadNotationCharacter(typed, at)) {
      if (c->digit != '\0') number += c->digit;
      at += c->length;
      continue;
    }
    // Any other character whole, so that a two-byte character is never read
    // from its second byte.
    const bool two = cp932::IsLeadByte(static_cast<unsigned char>(typed[at])) && at + 1 < typed.size();
    number.append(typed.substr(at, two ? 2 : 1));
    at += two ? 2 : 1;
  }
  return number;
}

}  // namespace calllog
