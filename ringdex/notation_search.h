#pragma once

// The phone book lookup's second pass: the first word that begins with the
// number written in another notation (ringdex/number_notation.h), for a
// number that no word holds as it is.

#include "ringdex/byte_search.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace calllog {

struct NotationWord {
  std::size_t word_start;
  std::size_t notation_end;  // the first byte after the number's notation
};

// The first word of `text` (the phone book as its words are read: CP932,
// white space between words) that begins with `number` in a notation.
//
// A plain phone book has hardly a byte that could open or continue a
// notation: only where such a byte stands is a word read. Every word in a
// notation has one within its number: a '-', '(', ')' or '+', or the first
// byte of a two-byte character ("０", "－", "（", ...) at the word's start
// or right after an ASCII digit.
std::optional<NotationWord> FindNotationWord(std::string_view text, std::string_view number);

// The lookup's first look at a phone book's bytes as read, both passes:
// `exact` is FindBytesOrTextModeByte(text, number); only when it found
// nothing (no number, no byte that reading as text changes) does the
// notation pass run, and `notation` is FindNotationWord(text, number).
struct LookupFind {
  RawTextFind exact;
  std::optional<NotationWord> notation;
};
LookupFind FindForLookup(std::string_view text, std::string_view number);

}  // namespace calllog
