#pragma once

// The calls the journal window shows: every call read from the files and
// every call that came since, the newest on top, and those of them that the
// search and the period let through. Row 0 is the newest shown call.

#include "ringdex/journal_filter.h"
#include "ringdex/journal_row.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace calllog {

class JournalList {
 public:
  // The calls, newest first (as ReadJournal gives them); all are shown
  // that the filter lets through.
  void Load(std::vector<JournalCall> newest_first);
  // A call newer than every other: true when the filter shows it, as the
  // new row 0.
  bool AddNewest(JournalCall call);
  // Shows the calls the filter lets through.
  void SetFilter(JournalFilter filter);

  std::size_t ShownCount() const { return shown_.size(); }
  std::size_t TotalCount() const { return calls_.size(); }
  // The call of a row shown (row < ShownCount()).
  const JournalCall& Shown(std::size_t row) const { return calls_[shown_[shown_.size() - 1 - row]]; }

 private:
  // Both oldest first, so that a new call is added at their ends.
  std::vector<JournalCall> calls_;
  std::vector<std::uint32_t> shown_;  // indices into calls_
  JournalFilter filter_;
};

}  // namespace calllog
