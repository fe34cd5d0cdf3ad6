#pragma once

// Reading the journal back: every calls-*.csv of a folder (one per year, and
// any the office put beside them), their calls newest first.

#include "ringdex/journal_row.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

struct JournalRead {
  std::vector<JournalCall> calls;       // newest first
  std::vector<std::string> unreadable;  // the names (CP932) of files that could not be read
};

// Whether a file name is a journal file's: "calls-" ... ".csv", in any
// letter case as Windows names files.
bool IsJournalFileName(const std::filesystem::path& name);

// The calls of every journal file in `folder` (empty: the current folder),
// newest first by their date and time; calls of the same second in the
// order of their files and rows, reversed.
JournalRead ReadJournal(const std::filesystem::path& folder = {});

// The calls of one file's bytes, in the order of its rows (the header row
// and blank lines left out), after those `calls` holds.
void AppendJournalCalls(std::string_view bytes, std::vector<JournalCall>& calls);

}  // namespace calllog
