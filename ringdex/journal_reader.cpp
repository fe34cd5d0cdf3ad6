#include "ringdex/journal_reader.h"

#include "platform/cp932.h"
#include "platform/data_file.h"
#include "ringdex/csv_text.h"

#include <algorithm>
#include <system_error>

namespace calllog {
namespace {

template <class Char>
bool EqualsAsciiIgnoringCase(std::basic_string_view<Char> text, std::string_view ascii) {
  if (text.size() != ascii.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<Char>(c - 'A' + 'a');
    if (c != static_cast<Char>(ascii[i])) return false;
  }
  return true;
}

// Newer first: the later date and time.
bool Newer(const JournalCall& a, const JournalCall& b) {
  if (a.date != b.date) return a.date > b.date;
  return a.time > b.time;
}

}  // namespace

bool IsJournalFileName(const std::filesystem::path& name) {
  using Char = std::filesystem::path::value_type;
  const std::basic_string<Char> text = name.filename().native();
  const std::basic_string_view<Char> view(text);
  constexpr std::string_view kPrefix = "calls-";
  constexpr std::string_view kSuffix = ".csv";
  return view.size() >= kPrefix.size() + kSuffix.size() &&
         EqualsAsciiIgnoringCase(view.substr(0, kPrefix.size()), kPrefix) &&
         EqualsAsciiIgnoringCase(view.substr(view.size() - kSuffix.size()), kSuffix);
}

void AppendJournalCalls(std::string_view bytes, std::vector<JournalCall>& calls) {
  CsvReader reader(bytes);
  std::vector<std::string> fields;
  while (reader.Next(fields)) {
    if (IsJournalHeader(fields)) continue;
    calls.push_back(JournalCallFromFields(fields));
  }
}

JournalRead ReadJournal(const std::filesystem::path& folder) {
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
    if (IsJournalFileName(it->path().filename())) files.push_back(it->path());
  }
  // By name: the years in their order.
  std::sort(files.begin(), files.end());

  JournalRead read;
  for (const std::filesystem::path& file : files) {
    const data_file::Contents contents = data_file::Read(file);
    if (!contents.Read()) {
      // A folder that happens to be named so is no journal file.
      if (contents.status != data_file::Status::kMissing && !std::filesystem::is_directory(file, error)) {
        read.unreadable.push_back(cp932::FromPath(file.filename()));
      }
      continue;
    }
    AppendJournalCalls(contents.View(), read.calls);
  }
  std::reverse(read.calls.begin(), read.calls.end());
  // Written in the order the calls came, the rows are in order already,
  // unless the clock was set back or a file was edited.
  if (!std::is_sorted(read.calls.begin(), read.calls.end(), Newer)) {
    std::stable_sort(read.calls.begin(), read.calls.end(), Newer);
  }
  return read;
}

}  // namespace calllog
