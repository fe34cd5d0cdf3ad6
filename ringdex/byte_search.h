#pragma once

// A substring search at the speed of a good one (glibc's memmem), for the
// phone book lookup. std::string_view::find looks for the first byte and
// compares from there, again and again: in a phone book every number begins
// with "0", so it stops at nearly every word. This one looks at three bytes
// of the needle (its first, one in the middle and its last) 16 positions at
// a time, and compares the rest only where all three fit.

#include <cstddef>
#include <string_view>

namespace calllog {

// The position of the first occurrence of `needle` in `text`, byte for byte,
// or std::string_view::npos. An empty needle is found at 0.
std::size_t FindBytes(std::string_view text, std::string_view needle);

// The first byte of `text` that reading it as text changes the words of: a
// byte 26 (Ctrl-Z), which ends the text, or a carriage return that no line
// feed follows, which is dropped so that its neighbours join. A carriage
// return before a line feed only stands beside the white space that ends a
// word anyway. std::string_view::npos when there is none.
std::size_t FindTextModeByte(std::string_view text);

// FindBytes and FindTextModeByte in one pass over a file's bytes as read:
// whichever begins first (the text-mode byte when both begin at one place).
// 32 positions at a time where the processor has 256-bit integer
// instructions (the phone book lookup's first look), else 16.
// Before the first text-mode byte the bytes read as they are, so a needle
// found there begins where the text read as text has it.
struct RawTextFind {
  enum class Kind { kNothing, kNeedle, kTextModeByte };
  Kind kind = Kind::kNothing;
  std::size_t at = std::string_view::npos;
};
RawTextFind FindBytesOrTextModeByte(std::string_view text, std::string_view needle);

}  // namespace calllog
