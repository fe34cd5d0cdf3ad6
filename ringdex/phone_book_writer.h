#pragma once

// Adding a caller to a phone book file, or changing the name of the entry
// that names the caller: the plain entry form "digits,name" on a line of its
// own, written in the file's own encoding (ringdex/text_encoding.h) and line
// ends, every other byte kept, the file replaced atomically. A new file is
// CP932 with CR LF. "The entry that names the number" is the one the lookup
// takes its name from (FindPhoneBookEntry), so that the next call of the
// number shows the name written.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace calllog {

// The name as it is stored, CP932: blanks at both ends dropped, blanks inside
// made full-width blanks ("　"), since a blank would end the entry's word.
// Empty when nothing but blanks was typed (full-width ones too).
std::string StoredName(std::string_view typed);

struct EntryName {
  std::error_code error;            // the file is there but cannot be read
  std::optional<std::string> name;  // the whole name, CP932; none: no entry
};

// The name the phone book's entry of `number` has (a missing file has none).
EntryName ReadEntryName(const std::filesystem::path& phone_book, std::string_view number);

struct StoredEntry {
  enum class Outcome { kAdded, kRenamed, kUnchanged, kFailed };
  Outcome outcome = Outcome::kFailed;
  std::error_code error;  // why it failed; the file is then as it was
};

// Gives the entry of `number` (digits) the name `name` (CP932, as
// StoredName made it): changes the name in place where an entry names the
// number, else adds "number,name" at the end of the text (before a Ctrl-Z
// that ends it). Reads the file anew.
StoredEntry StoreEntry(const std::filesystem::path& phone_book, std::string_view number, std::string_view name);

}  // namespace calllog
