#pragma once

// The journal's rows: every call, one row each, in a CSV file per calendar
// year of the call's local time ("calls-2025.csv"), in CP932 with CR LF line
// ends, as a spreadsheet opens it by a double click. The file begins with
// the header row 日付,時刻,電話番号,名前,地域.
//
// A spreadsheet reads a field of digits alone as a number (0312345678 loses
// its leading 0, a longer one its last digits) and one that begins with =, +,
// - or @ as a formula. Such a field is written as the formula ="…" that gives
// its own text back, quotes doubled, so that the cell shows and copies
// exactly what the call list showed; every other field, the hyphenated
// numbers among them, is written as it is. The journal's own reader takes
// the wrapping off again.

#include "ringdex/call_record.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

// One call as the journal keeps it, every field CP932.
struct JournalCall {
  std::string date;    // yyyy/mm/dd
  std::string time;    // hh:nn:ss
  std::string number;  // as the list shows it, or the withheld text
  std::string name;    // without the list's trailing blank; empty when unknown
  std::string area;    // the area note without its " >"; empty when none
  friend bool operator==(const JournalCall&, const JournalCall&) = default;
};

inline constexpr std::size_t kJournalColumns = 5;

// The call of `lines`, at the same clock reading as its list line.
JournalCall JournalCallOf(const std::tm& local_time, const CallLines& lines);

// "calls-<year>.csv" for the year of a local time.
std::string JournalFileName(int year);
int JournalYear(const std::tm& local_time);

// The header row and a call's row, each with its CR LF.
std::string JournalHeaderRow();
std::string JournalRow(const JournalCall& call);

// A field as the journal writes it (before the CSV quoting), and back.
std::string JournalFieldForm(std::string_view text);
std::string JournalFieldText(std::string_view field);

// Whether a record read from a journal file is its header row.
bool IsJournalHeader(const std::vector<std::string>& fields);
// A record read from a journal file as a call: missing fields empty, those
// beyond the fifth left out, the spreadsheet-safe form taken off.
JournalCall JournalCallFromFields(const std::vector<std::string>& fields);

}  // namespace calllog
