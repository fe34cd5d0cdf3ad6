#include "ringdex/journal_row.h"

#include "ringdex/csv_text.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <cstdio>

namespace calllog {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// What a spreadsheet would not keep as the text it is.
bool SpreadsheetWouldChange(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == '=' || text.front() == '+' || text.front() == '-' || text.front() == '@') return true;
  return std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

}  // namespace

JournalCall JournalCallOf(const std::tm& t, const CallLines& lines) {
  // The list line's own stamp, "yyyy/mm/dd hh:nn:ss", at its blank.
  const std::string stamp = Timestamp(t);
  const std::size_t blank = stamp.find(' ');
  return {stamp.substr(0, blank), stamp.substr(blank + 1), lines.number, lines.name, lines.area};
}

std::string JournalFileName(int year) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "calls-%04d.csv", year);
  return buffer;
}

int JournalYear(const std::tm& local_time) { return local_time.tm_year + 1900; }

std::string JournalHeaderRow() {
  std::string row;
  for (const std::string_view caption : {texts::kJournalDate, texts::kJournalTime, texts::kJournalNumber,
                                         texts::kJournalName, texts::kJournalArea}) {
    if (!row.empty()) row += ',';
    AppendCsvField(row, caption);
  }
  row += "\r\n";
  return row;
}

std::string JournalFieldForm(std::string_view text) {
  if (!SpreadsheetWouldChange(text)) return std::string(text);
  std::string form = "=\"";
  for (const char c : text) {
    if (c == '"') form += '"';
    form += c;
  }
  form += '"';
  return form;
}

std::string JournalFieldText(std::string_view field) {
  if (field.size() < 3 || !field.starts_with("=\"") || !field.ends_with('"')) return std::string(field);
  const std::string_view inner = field.substr(2, field.size() - 3);
  std::string text;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    text += inner[i];
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
  }
  return text;
}

std::string JournalRow(const JournalCall& call) {
  std::string row;
  AppendCsvField(row, call.date);
  row += ',';
  AppendCsvField(row, call.time);
  for (const std::string* text : {&call.number, &call.name, &call.area}) {
    row += ',';
    AppendCsvField(row, JournalFieldForm(*text));
  }
  row += "\r\n";
  return row;
}

bool IsJournalHeader(const std::vector<std::string>& fields) {
  return fields.size() == kJournalColumns && fields[0] == texts::kJournalDate &&
         fields[1] == texts::kJournalTime && fields[2] == texts::kJournalNumber &&
         fields[3] == texts::kJournalName && fields[4] == texts::kJournalArea;
}

JournalCall JournalCallFromFields(const std::vector<std::string>& fields) {
  const auto at = [&fields](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  return {at(0), at(1), JournalFieldText(at(2)), JournalFieldText(at(3)), JournalFieldText(at(4))};
}

}  // namespace calllog
