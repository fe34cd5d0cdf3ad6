#pragma once

// The port typed in the editor, taken the way the save button has always taken
// it: the whole text as a signed 32-bit integer. Standard library only.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace port_text {

// "'%s' は整数ではありません" with the typed text (CP932).
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Leading blanks, an optional "+" or "-", then decimal digits, or hexadecimal
// digits after one of "$", "x", "X", "0x", "0X". Nothing may follow the
// digits, and the signed value must fit in 32 bits. Empty when it is not so.
std::optional<std::int32_t> Parse(std::string_view text);

// Parse, or ConversionError naming the text.
std::int32_t ToInteger(std::string_view text);

// The message of ConversionError for a text (CP932).
std::string NotAnIntegerMessage(std::string_view text);

}  // namespace port_text
