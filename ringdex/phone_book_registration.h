#pragma once

// Adding the caller of a call line to the phone book, as the call list's
// pop-up menu does it: the dialog (TPhoneBookEntryForm), the question before
// a name is changed, the write (ringdex/phone_book_writer.h) and, where the
// entry went into the master phone book, the refresh of this PC's copy.
// Every failure is reported in a box that names the file and the reason.

#include "ringdex/call_line.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

class TForm;

namespace calllog {

struct RegistrationTarget {
  // The phone book the entry goes into: the master one when a master folder
  // is set, else the one the lookups read.
  std::filesystem::path phone_book;
  // Makes this PC's copy of the master again; none without a master. False
  // when it failed.
  std::function<bool()> refresh_copy;
};

// The text of the box for a phone book that could not be read or written:
// "電話帳 <file> に書き込めませんでした。" (or を読み込めませんでした。) and
// the reason on the next line, in the words every box gives for it
// (platform/forms/failure_text.h). CP932.
std::string PhoneBookFailure(const std::filesystem::path& phone_book, const std::error_code& error, bool writing);

// Runs the whole registration for `number`, modal over `owner`.
void RegisterCaller(TForm* owner, const CallLineNumber& number, const RegistrationTarget& target);

}  // namespace calllog
