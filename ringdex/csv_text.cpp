#include "ringdex/csv_text.h"

#include <algorithm>

namespace calllog {

void AppendCsvField(std::string& row, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += field;
    return;
  }
  row += '"';
  for (const char c : field) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

bool CsvReader::Next(std::vector<std::string>& fields) {
  fields.clear();
  const std::size_t size = text_.size();
  // Blank lines between records.
  while (at_ < size && (text_[at_] == '\r' || text_[at_] == '\n')) ++at_;
  if (at_ >= size) return false;

  std::string field;
  for (;;) {
    if (at_ < size && text_[at_] == '"') {
      // A quoted field, up to the quote that no second quote follows.
      ++at_;
      for (;;) {
        const std::size_t quote = text_.find('"', at_);
        if (quote == std::string_view::npos) {
          field.append(text_.substr(at_));
          at_ = size;
          break;
        }
        field.append(text_.substr(at_, quote - at_));
        at_ = quote + 1;
        if (at_ < size && text_[at_] == '"') {
          field += '"';
          ++at_;
          continue;
        }
        break;
      }
    }
    // Unquoted bytes, or what follows a closing quote: up to a comma or the
    // record's end.
    const std::size_t end = std::min(text_.find_first_of(",\r\n", at_), size);
    field.append(text_.substr(at_, end - at_));
    at_ = end;
    fields.push_back(std::move(field));
    field.clear();
    if (at_ >= size) return true;
    const char separator = text_[at_++];
    if (separator == ',') continue;
    if (separator == '\r' && at_ < size && text_[at_] == '\n') ++at_;
    return true;
  }
}

}  // namespace calllog
