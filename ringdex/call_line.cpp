#include "ringdex/call_line.h"

#include <algorithm>

namespace calllog {
namespace {

// "yyyy/mm/dd hh:nn:ss " as Timestamp writes it, and the space after it.
constexpr std::string_view kStampPattern = "0000/00/00 00:00:00 ";

bool IsStamp(std::string_view line) {
  if (line.size() < kStampPattern.size()) return false;
  for (std::size_t i = 0; i < kStampPattern.size(); ++i) {
    const char want = kStampPattern[i];
    const char have = line[i];
    if (want == '0' ? !(have >= '0' && have <= '9') : have != want) return false;
  }
  return true;
}

}  // namespace

std::optional<CallLineNumber> CallLineNumberOf(std::string_view line) {
  if (!IsStamp(line)) return std::nullopt;
  const std::string_view rest = line.substr(kStampPattern.size());
  // A found entry without a name: its single space, then the number.
  if (rest.starts_with(' ')) return ShownNumberOf(rest.substr(1));
  const std::size_t blank = rest.find(' ');
  // No name and no area note: the number alone.
  if (blank == std::string_view::npos) return ShownNumberOf(rest);
  // No name: the number, then the area note.
  if (rest.substr(blank).starts_with(" >")) return ShownNumberOf(rest.substr(0, blank));
  // The name, its space, and the number to the end of the line.
  return ShownNumberOf(rest.substr(blank + 1));
}

std::optional<CallLineNumber> ShownNumberOf(std::string_view written) {
  if (written.empty()) return std::nullopt;
  CallLineNumber number{{}, std::string(written)};
  for (const char c : written) {
    if (c >= '0' && c <= '9') {
      number.digits += c;
    } else if (c != '-') {
      return std::nullopt;
    }
  }
  if (number.digits.empty()) return std::nullopt;
  return number;
}

}  // namespace calllog
