#pragma once

// The phone book search: what the message box says for a typed number and the
// name the phone book lookup gave for it.

#include <cstddef>
#include <string>
#include <string_view>

namespace calllog {

// What is typed is taken as a number the way people write one: hyphens and
// brackets do not count, full-width digits count as digits, a leading +81
// as 0 (ringdex/number_notation.h, NormalisedNumber). The counts below are
// of the text so taken: digits, where a number was typed.

// Fewer bytes than this are not searched: the invalid-number message instead.
inline constexpr std::size_t kSearchMinBytes = 10;
// The most the search box accepts.
inline constexpr std::size_t kSearchMaxBytes = 11;

// The number the phone book is searched for when `typed` is typed.
std::string SearchedNumber(std::string_view typed);

// Whether the search box may hold `typed`: at most kSearchMaxBytes once taken
// as a number, so that 03-1234-5678 and （03）1234-5678 fit whole.
bool FitsSearchBox(std::string_view typed);

// "入力された電話番号が変ですよ(~_~)" when the number typed has fewer than
// kSearchMinBytes bytes; otherwise "入力された番号[" typed "]の番号は" LF LF "["
// name "]でした", where an empty `name` (nothing found) reads "見つかりません".
// The text is shown as typed. CP932 in and out.
std::string SearchMessage(std::string_view typed, std::string_view name);

}  // namespace calllog
