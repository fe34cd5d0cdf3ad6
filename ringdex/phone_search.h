#pragma once

// The phone book search: what the message box says for a typed number and the
// name the phone book lookup gave for it.

#include <cstddef>
#include <string>
#include <string_view>

namespace calllog {

// Fewer bytes than this are not searched: the invalid-number message instead.
inline constexpr std::size_t kSearchMinBytes = 10;
// The most the search box accepts.
inline constexpr std::size_t kSearchMaxBytes = 11;

// "入力された電話番号が変ですよ(~_~)" when `typed` has fewer than kSearchMinBytes
// bytes; otherwise "入力された番号[" typed "]の番号は" LF LF "[" name "]でした",
// where an empty `name` (nothing found) reads "見つかりません". CP932 in and out.
std::string SearchMessage(std::string_view typed, std::string_view name);

}  // namespace calllog
