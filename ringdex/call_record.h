#pragma once

// From a datagram's text to the two lines of a call: the list line for the
// call list and the notice line for the title and the tray balloon.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace calllog {

inline constexpr std::size_t kDatagramBytes = 2048;
inline constexpr std::size_t kNumberFieldBytes = 20;
// A SIP router names the caller by an address ("[sip:0312345678@192.168.0.1]"),
// longer than the number field: this much of the text is read for it.
inline constexpr std::size_t kAddressFieldBytes = 64;
inline constexpr std::size_t kListTrimIndex = 100;

// "yyyy/mm/dd hh:nn:ss" with fixed separators, whatever the locale.
std::string Timestamp(const std::tm& local_time);

// The datagram's text: the received bytes up to the first zero byte.
std::string DatagramText(const char* buffer, std::size_t count);

// What identification offers to the line building, so it can be tested alone.
struct CallerIdentification {
  std::function<std::string(std::string_view number)> look_up_name;
  std::function<std::string(std::string_view number)> format_number;  // also sets the note
  std::function<std::string()> area_note;  // read right after format_number
};

struct CallLines {
  std::string list_line;
  std::string notice_line;
  // The parts the list line was made of, as the journal keeps them: the
  // number as the list shows it (or the withheld text), the name without
  // its trailing blank (empty when the phone book knows none), the area
  // note without its leading " >" (empty unless the list line shows one).
  std::string number;
  std::string name;
  std::string area;
};

// Whether the text holds `detect_text` followed by one space: a call.
bool HoldsCall(std::string_view text, std::string_view detect_text);

// The caller's number in the text right after the phrase and its space: the
// user part of a sip: or tel: address there ("+81" made "0"), else the number
// field of at most kNumberFieldBytes, both ending at white space or a control
// byte. The slash cut and the withheld marker are the caller's to apply.
struct NumberField {
  std::string text;
  bool address = false;  // the user part of an address
};
NumberField ReadNumberField(std::string_view after_phrase);

// Empty when the text does not hold `detect_text` followed by one space.
std::optional<CallLines> BuildCallLines(std::string_view text, std::string_view detect_text,
                                        const std::tm& local_time,
                                        const CallerIdentification& identification);

}  // namespace calllog
