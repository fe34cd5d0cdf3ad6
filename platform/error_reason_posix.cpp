// The reasons of Linux: errno values, in the generic or the system category
// alike; the system's text is strerror's, in the user's language.

#include "platform/cp932.h"
#include "platform/error_reason_platform.h"

#include <cerrno>

namespace error_reason {
namespace {

bool IsErrno(const std::error_code& error) {
  return error.category() == std::generic_category() || error.category() == std::system_category();
}

// Without line breaks, blanks and a full stop at the end.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  for (;;) {
    if (!text.empty() && (text.back() == ' ' || text.back() == '.')) {
      text.pop_back();
    } else if (text.ends_with("\xE3\x80\x82")) {  // 。
      text.resize(text.size() - 3);
    } else {
      return text;
    }
  }
}

}  // namespace

Kind KindOf(const std::error_code& error) {
  if (!error) return Kind::kOther;
  if (IsErrno(error)) {
    if (error.value() == EDQUOT) return Kind::kQuota;  // std::errc has no name for it
    return platform::KindOfErrno(error.value());
  }
  const std::error_condition condition = error.default_error_condition();
  if (condition.category() == std::generic_category()) return platform::KindOfErrno(condition.value());
  return Kind::kOther;
}

std::string SystemTextUtf8(const std::error_code& error) { return OneLine(error.message()); }

std::string SystemText(const std::error_code& error) { return cp932::FromUtf8Lossy(SystemTextUtf8(error)); }

}  // namespace error_reason
