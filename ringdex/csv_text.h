#pragma once

// Comma-separated values as RFC 4180 writes them: records end with CR LF; a
// field that holds a comma, a double quote or a line break is enclosed in
// double quotes, its own quotes doubled. Bytes are taken as they are: in
// CP932 neither a comma, a quote nor a line break is ever the second byte of
// a character, so no character is split.
//
// The reader is lenient where files edited by hand or saved by a
// spreadsheet differ: LF or a lone CR also ends a record, text after a
// closing quote belongs to the field, a quote inside an unquoted field is
// taken as it is, and a quoted field still open at the end of the text ends
// there.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

// Appends `field` to `row` as RFC 4180 writes it.
void AppendCsvField(std::string& row, std::string_view field);

class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  // The next record's fields (at least one); false once the text is done.
  // Blank lines are no records.
  bool Next(std::vector<std::string>& fields);

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace calllog
