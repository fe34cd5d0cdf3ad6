// Raw datagrams, as the receiver hands them over, into call lines: the text
// up to the first zero byte, the detect phrase and its space, the number
// field of at most 20 bytes cut at white space or a control byte, the
// withheld marker, the part before a slash; or, for a sip: or tel: address
// right after the phrase (in a "[" or "<" or bare), the user part of it
// within 64 bytes, "+81" made "0", and "anonymous" withheld. Against a plain reading of
// those rules, with a stand-in identification that shows what it was given.
//
// Input: one byte that picks the detect phrase (the default or a typed one
// taken from the input), then the datagram.

#include "fuzz_support.h"
#include "ringdex/call_record.h"
#include "ringdex/texts.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kDefaultPhrase = "Detect call at bri1 from";

std::optional<calllog::CallLines> PlainCallLines(std::string_view datagram, std::string_view phrase,
                                                 const std::tm& now) {
  const std::string_view text = datagram.substr(0, datagram.find('\0'));
  const std::size_t at = text.find(std::string(phrase) + " ");
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view after = text.substr(at + phrase.size() + 1);
  // A user part: the bytes after the scheme up to "@", ";", "]" or ">".
  std::string_view address = after.substr(0, 64);
  if (!address.empty() && (address[0] == '[' || address[0] == '<')) address.remove_prefix(1);
  std::string scheme(address.substr(0, 4));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool is_address = scheme == "sip:" || scheme == "tel:";
  std::string field;
  for (const char c : is_address ? address.substr(4) : after.substr(0, 20)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) break;
    if (is_address && (c == '@' || c == ';' || c == ']' || c == '>')) break;
    field += c;
  }
  if (is_address && field.rfind("+81", 0) == 0) field = "0" + field.substr(3);
  std::string lower = field;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool withheld = is_address ? lower == "anonymous" : field == "???";
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", now.tm_year + 1900, now.tm_mon + 1,
                now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
  char hour_minute[16];
  std::snprintf(hour_minute, sizeof hour_minute, "%02d:%02d ", now.tm_hour, now.tm_min);
  calllog::CallLines lines;
  lines.list_line = stamp;
  lines.notice_line = hour_minute;
  if (withheld) {
    lines.list_line += texts::kWithheld;
    lines.notice_line += texts::kWithheld;
    return lines;
  }
  const std::string number = field.substr(0, field.find('/'));
  // The stand-in knows the names of numbers that end in 5.
  const std::string name = number.ends_with('5') ? "name(" + number + ") " : "";
  const std::string formatted = "formatted(" + number + ")";
  lines.list_line += name + formatted + (name.empty() ? " note(" + number + ")" : "");
  lines.notice_line += name + formatted;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const bool typed_phrase = input.Byte() % 4 == 0;
  const std::string phrase(typed_phrase ? input.Field('\n') : kDefaultPhrase);
  // The receiver cuts a datagram to its buffer.
  const std::string_view raw = input.Rest().substr(0, calllog::kDatagramBytes);
  const std::string text = calllog::DatagramText(raw.data(), raw.size());
  const std::tm now{.tm_sec = 7, .tm_min = 3, .tm_hour = 14, .tm_mday = 10, .tm_mon = 5, .tm_year = 105};

  std::string last_formatted;
  const calllog::CallerIdentification identification{
      [](std::string_view number) {
        return number.ends_with('5') ? "name(" + std::string(number) + ") " : std::string();
      },
      [&](std::string_view number) {
        last_formatted = std::string(number);
        return "formatted(" + last_formatted + ")";
      },
      [&] { return " note(" + last_formatted + ")"; },
  };
  const auto lines = calllog::BuildCallLines(text, phrase, now, identification);
  const auto plain = PlainCallLines(raw, phrase, now);
  if (lines.has_value() != plain.has_value()) fuzz::Differs("a call where the rules see none, or the reverse");
  if (calllog::HoldsCall(text, phrase) != plain.has_value()) fuzz::Differs("HoldsCall differs from the rules");
  if (lines && (lines->list_line != plain->list_line || lines->notice_line != plain->notice_line)) {
    fuzz::Differs("the call lines differ from the plain rules");
  }
  return 0;
}
