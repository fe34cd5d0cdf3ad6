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

}  // namespace calllog
