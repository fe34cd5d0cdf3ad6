#pragma once

// Finding calls in the journal: a search by any part of a name or of a
// number, and a period of days.
//
// The search is typed as people type it: a number with or without hyphens
// ("0312" finds 03-1234-5678), in half-width or full-width digits, with the
// hyphens an input method gives (ー, －, ‐, ―); letters in either case. Text
// is compared character by character, so that no match begins in the middle
// of a two-byte CP932 character.

#include "ringdex/journal_row.h"

#include <ctime>
#include <string>
#include <string_view>

namespace calllog {

// The digits of a number as the list shows it ("03-1234-5678" → "0312345678").
std::string NumberDigits(std::string_view number);

class JournalSearch {
 public:
  // `typed`: the search box's text, CP932.
  explicit JournalSearch(std::string_view typed = {});
  bool Empty() const { return text_.empty(); }
  // A part of the name or of the number, or the digits of the number.
  bool Matches(const JournalCall& call) const;

 private:
  std::string text_;    // as typed, blanks at both ends taken off
  std::string digits_;  // its digits, when it is a number; else empty
};

enum class JournalPeriod { kToday, kPastWeek, kThisMonth, kAll };

// The first date ("yyyy/mm/dd") of the period on the local date `today`;
// empty for kAll. kPastWeek is today and the six days before it.
std::string PeriodStart(JournalPeriod period, const std::tm& today);

struct JournalFilter {
  JournalSearch search;
  std::string from_date;  // from PeriodStart; empty: every date
  bool Matches(const JournalCall& call) const {
    return (from_date.empty() || call.date >= from_date) && search.Matches(call);
  }
};

}  // namespace calllog
