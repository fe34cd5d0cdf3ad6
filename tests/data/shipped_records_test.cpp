// The shipped area-code file as the logger reads it: every line one record the
// word reader takes whole, and every record the first match of some number,
// so that no record hides behind an earlier one whose prefix begins it.

#include "platform/cp932.h"
#include "ringdex/caller_id.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

struct ShippedRecord {
  std::string line;  // the whole word, as in the file
  std::string exchange;
  std::string prefix;
  std::string pattern;
  std::string area;
};

// The file's lines: each must end in CR LF.
std::vector<std::string> ShippedLines() {
  const std::string text = testing_support::ReadBytes(SHIPPED_AREA_CODE_FILE);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "bytes after the last CR LF";
  return lines;
}

std::optional<ShippedRecord> SplitAtThreeCommas(const std::string& line) {
  ShippedRecord record{line, {}, {}, {}, {}};
  std::string* fields[] = {&record.exchange, &record.prefix, &record.pattern};
  std::size_t start = 0;
  for (std::string* field : fields) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) return std::nullopt;
    *field = line.substr(start, comma - start);
    start = comma + 1;
  }
  record.area = line.substr(start);
  return record;
}

std::vector<ShippedRecord> ShippedRecords() {
  std::vector<ShippedRecord> records;
  for (const std::string& line : ShippedLines()) {
    const std::optional<ShippedRecord> record = SplitAtThreeCommas(line);
    if (record) records.push_back(*record);
    else ADD_FAILURE() << "not a record of four fields: " << cp932::ToUtf8(line);
  }
  return records;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isdigit(c) != 0;
  });
}

bool HasWhiteSpace(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

TEST(ShippedAreaCodeFile, HoldsOneReadableRecordOfFourFieldsPerLine) {
  const std::vector<ShippedRecord> records = ShippedRecords();
  ASSERT_GT(records.size(), 300u) << "Japan has some 400 area codes";
  for (const ShippedRecord& r : records) {
    SCOPED_TRACE(cp932::ToUtf8(r.line));
    EXPECT_LE(r.line.size(), 255u) << "longer than the word reader takes";
    EXPECT_FALSE(HasWhiteSpace(r.line)) << "white space would cut the word in two";
    EXPECT_EQ(r.area.find(','), std::string::npos) << "a fourth comma would end up in the note";
    EXPECT_TRUE(AllDigits(r.prefix));
    EXPECT_EQ(r.prefix.front(), '0');
    EXPECT_GT(r.pattern.size(), r.prefix.size()) << "the first hyphen must come after the second";
    EXPECT_FALSE(r.exchange.empty());
    EXPECT_FALSE(r.area.empty());
    // Names are text the windows show: Shift-JIS that converts both ways.
    const std::optional<std::string> back = cp932::FromUtf8(cp932::ToUtf8(r.line));
    EXPECT_TRUE(back && *back == r.line) << "not plain Shift-JIS";
  }
}

// The first digit after `prefix` that begins no other record's prefix: a number
// that goes on with it can only match this record or a shorter one.
std::optional<char> DigitOfNoLongerRecord(const std::vector<ShippedRecord>& records,
                                          const std::string& prefix) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string longer = prefix + digit;
    const bool taken = std::any_of(records.begin(), records.end(), [&](const ShippedRecord& r) {
      return r.prefix.starts_with(longer);
    });
    if (!taken) return digit;
  }
  return std::nullopt;
}

TEST(ShippedAreaCodeFile, GivesEveryRecordToTheNumbersThatBeginWithItsPrefix) {
  const std::vector<ShippedRecord> records = ShippedRecords();
  ASSERT_FALSE(records.empty());
  for (const ShippedRecord& r : records) {
    SCOPED_TRACE(cp932::ToUtf8(r.line));
    const std::optional<char> digit = DigitOfNoLongerRecord(records, r.prefix);
    ASSERT_TRUE(digit) << "every number that begins with the prefix has a longer record";
    std::string number = r.prefix + *digit;
    number.resize(r.pattern.size() + 4, '1');
    std::string note;
    const std::string shown = calllog::FormatByAreaCode(number, note, SHIPPED_AREA_CODE_FILE);
    EXPECT_EQ(note, " >" + r.area + " " + r.exchange + testing_support::Sjis("局"))
        << "another record comes first for " << number;
    EXPECT_TRUE(shown.starts_with(r.prefix + "-")) << shown;
  }
}

}  // namespace
