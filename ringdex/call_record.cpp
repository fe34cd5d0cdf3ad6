#include "ringdex/call_record.h"

#include "ringdex/texts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace calllog {
namespace {

constexpr std::string_view kWithheldMarker = "???";
// What an area note begins with on the list line.
constexpr std::string_view kAreaNoteOpening = " >";
// The user part a SIP router gives for a caller who withholds the number.
constexpr std::string_view kAnonymousUser = "anonymous";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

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

// The bytes after "sip:" or "tel:" (either case: a URI's scheme is), which
// may follow a "[" or "<"; nothing when the text is no such address.
std::optional<std::string_view> AfterAddressScheme(std::string_view text) {
  if (text.starts_with('[') || text.starts_with('<')) text.remove_prefix(1);
  const std::string_view scheme = text.substr(0, 4);
  if (!EqualsIgnoringCase(scheme, "sip:") && !EqualsIgnoringCase(scheme, "tel:")) return std::nullopt;
  return text.substr(4);
}

}  // namespace

NumberField ReadNumberField(std::string_view after_phrase) {
  if (const auto user = AfterAddressScheme(after_phrase.substr(0, kAddressFieldBytes))) {
    // The user part ends at the host ("@"), a parameter (";") or the
    // address's closing bracket.
    std::string_view part = UpToWhiteSpaceOrControl(user->substr(0, user->find_first_of("@;]>")));
    // An international number from Japan, as "+81312345678": the national one.
    if (part.starts_with("+81")) return {"0" + std::string(part.substr(3)), true};
    return {std::string(part), true};
  }
  return {std::string(UpToWhiteSpaceOrControl(after_phrase.substr(0, kNumberFieldBytes))), false};
}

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

  const NumberField read = ReadNumberField(text.substr(*start));
  const std::string_view field = read.text;

  CallLines lines;
  lines.list_line = Timestamp(local_time) + " ";
  lines.notice_line = HourMinute(local_time) + " ";

  // Tested on the whole field, before the slash cut: "???/1" is not withheld.
  // A SIP caller who withholds the number is "anonymous" (RFC 3323), which an
  // office reads as the ISDN routers' "???".
  if (read.address ? EqualsIgnoringCase(field, kAnonymousUser) : field == kWithheldMarker) {
    lines.list_line += texts::kWithheld;
    lines.notice_line += texts::kWithheld;
    lines.number = texts::kWithheld;
    return lines;
  }

  const std::string_view number = field.substr(0, field.find('/'));
  const std::string name = identification.look_up_name(number);
  const std::string formatted = identification.format_number(number);
  lines.list_line += name;
  lines.list_line += formatted;
  // The area note stands in for a name the phone book does not know.
  if (name.empty()) {
    const std::string note = identification.area_note();
    lines.list_line += note;
    lines.area = note.starts_with(kAreaNoteOpening) ? note.substr(kAreaNoteOpening.size()) : note;
  }
  lines.notice_line += name;
  lines.notice_line += formatted;
  lines.number = formatted;
  lines.name = name.ends_with(' ') ? name.substr(0, name.size() - 1) : name;
  return lines;
}

}  // namespace calllog
