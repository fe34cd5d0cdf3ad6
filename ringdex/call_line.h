#pragma once

// Which lines of the call list are calls, and their numbers, read from the
// line's text. The list holds text lines only, this run's and those loaded
// from history.txt alike, so the text is what decides: a call line is
//
//   "yyyy/mm/dd hh:nn:ss " (20 characters), then either
//   the name, its trailing space, and the number as hyphenated, or
//   the number as hyphenated, and the area note " >..." or nothing,
//
// where the number is digits and hyphens (at least one digit). A name is a
// word of the phone book, so it holds no blank; a name that is just the
// space of a found entry without a name leaves two blanks after the time.
// Withheld calls, the start and stop markers and the phone book update
// lines have no such number and are no call lines.

#include <optional>
#include <string>
#include <string_view>

namespace calllog {

struct CallLineNumber {
  std::string digits;   // the number as the router sent it: digits only
  std::string written;  // as the line shows it, hyphenated
};

// The number of a call line, or nothing for any other line. CP932.
std::optional<CallLineNumber> CallLineNumberOf(std::string_view line);

// A number as a call line shows it (the journal keeps it so): digits and
// hyphens, at least one digit; nothing for any other text, the withheld
// one among them.
std::optional<CallLineNumber> ShownNumberOf(std::string_view written);

}  // namespace calllog
