#pragma once

// Telephone numbers as people write them: 03-1234-5678, (03)1234-5678,
// ０６（１２３４）５６７８, +81-45-123-4567. The router sends the digits
// alone; the phone book and the search box may hold any of these notations.
// All texts are CP932 bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace calllog {

// The bytes of a number's notation that stand for no digit: the hyphen '-',
// the full-width and Japanese dashes "－", "‐" and "ー", and the brackets
// "(", ")", "（" and "）". Full-width digits "０" to "９" stand for the
// digits, and a leading "+81" (Japan's country code) for the leading 0.
// ASCII digits, '-', '(', ')' and '+' are never the second byte of a
// two-byte character, so the bytes can be read from any character's start.

// Whether `text`, from its start, is `number` (digits) in such a notation:
// where the number's notation ends (the first byte that is none of it), or
// nothing when the digits it stands for are not exactly `number`.
std::optional<std::size_t> NotationEnd(std::string_view text, std::string_view number);

// What a typed text stands for as a number: full-width digits as digits,
// the dashes and brackets dropped, a leading "+81" as 0; every other
// character as it is (so that a text that is no number stays no number).
std::string NormalisedNumber(std::string_view typed);

}  // namespace calllog
