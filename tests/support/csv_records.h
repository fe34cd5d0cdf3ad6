#pragma once

// CSV text and files record by record, as the program's own reader
// (ringdex/csv_text.h) gets them: what the journal tests read back.

#include "ringdex/csv_text.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using CsvRecords = std::vector<std::vector<std::string>>;

inline CsvRecords ReadCsv(std::string_view text) {
  calllog::CsvReader reader(text);
  CsvRecords records;
  for (std::vector<std::string> fields; reader.Next(fields);) records.push_back(fields);
  return records;
}

// A file's records; none while there is no file (a journal not yet written).
inline CsvRecords ReadCsvFile(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) return {};
  return ReadCsv(ReadBytes(file));
}

}  // namespace testing_support
