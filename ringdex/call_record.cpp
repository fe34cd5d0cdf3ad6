#include "ringdex/call_record.h"

#include "ringdex/texts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace calllog {
namespace {

constexpr std::string_view kWithheldMarker = "???";

// Written by hand rather than by strftime, so that no locale can change the
// separators or the digits.
std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::string HourMinute(const std::tm& t) { return TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min); }

// Where the number field begins: right after the phrase and its space.
std::optional<std::size_t> NumberFieldStart(std::string_view text, std::string_view detect_text) {
  std::string phrase(detect_text);
  phrase += ' ';
  const std::size_t at = text.find(phrase);
  if (at == std::string_view::npos) return std::nullopt;
  return at + phrase.size();
}

// No telephone number holds white space or a control byte: the number ends
// at the first one (the line feed many syslog senders add, or the space
// before the router's further words). No such byte trails a double-byte
// character, so no Japanese character is split by this.
std::string_view UpToWhiteSpaceOrControl(std::string_view field) {
  const auto end = std::find_if(field.begin(), field.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
  return field.substr(0, static_cast<std::size_t>(end - field.begin()));
}

}  // namespace

std::string Timestamp(const std::tm& local_time) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", local_time.tm_year + 1900,
                local_time.tm_mon + 1, local_time.tm_mday, local_time.tm_hour, local_time.tm_min,
                local_time.tm_sec);
  return buffer;
}

std::string DatagramText(const char* buffer, std::size_t count) {
  if (buffer == nullptr || count == 0) return {};
  const void* zero = std::memchr(buffer, '\0', count);
  const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - buffer) : count;
  return std::string(buffer, length);
}

bool HoldsCall(std::string_view text, std::string_view detect_text) {
  return NumberFieldStart(text, detect_text).has_value();
}

std::optional<CallLines> BuildCallLines(std::string_view text, std::string_view detect_text,
                                        const std::tm& local_time,
                                        const CallerIdentification& identification) {
  const std::optional<std::size_t> start = NumberFieldStart(text, detect_text);
  if (!start) return std::nullopt;

  const std::string_view field = UpToWhiteSpaceOrControl(text.substr(*start, kNumberFieldBytes));

  CallLines lines;
  lines.list_line = Timestamp(local_time) + " ";
  lines.notice_line = HourMinute(local_time) + " ";

  // Tested on the whole field, before the slash cut: "???/1" is not withheld.
  if (field == kWithheldMarker) {
    lines.list_line += texts::kWithheld;
    lines.notice_line += texts::kWithheld;
    return lines;
  }

  const std::string_view number = field.substr(0, field.find('/'));
  const std::string name = identification.look_up_name(number);
  const std::string formatted = identification.format_number(number);
  lines.list_line += name;
  lines.list_line += formatted;
  // The area note stands in for a name the phone book does not know.
  if (name.empty()) lines.list_line += identification.area_note();
  lines.notice_line += name;
  lines.notice_line += formatted;
  return lines;
}

}  // namespace calllog
