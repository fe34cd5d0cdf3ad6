// The journal's rows against the rules they must keep, for any name,
// number and area (without line breaks: no field of a call holds one), and
// any search:
//  - a row read back with the CSV reader is the call it was written from,
//    the spreadsheet-safe forms taken off again;
//  - a file cut short anywhere (a power cut in the middle of a write), then
//    the opening the writer puts before a new row, then that row: the file
//    still reads, its last record is the new row whole, and the records
//    before the cut are the ones the file held;
//  - a search finds a call exactly when the plain rules do, worked out on
//    the texts made UTF-8 (where no character's bytes stand inside
//    another's): a part of the name or the number, letters in either case,
//    or the digits of a number typed in half-width or full-width digits
//    with hyphens; blanks at both ends left out.
// Input: a cut position byte, then the fields separated by 0x00: name,
// number, area, search, the rest a file's earlier rows.

#include "fuzz_support.h"

#include "platform/cp932.h"
#include "ringdex/journal_filter.h"
#include "ringdex/journal_row.h"
#include "ringdex/journal_writer.h"
#include "support/csv_records.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string WithoutLineBreaks(std::string_view field) {
  std::string text(field);
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

bool IsValidCp932(std::string_view bytes) {
  const std::optional<std::string> back = cp932::FromUtf8(cp932::ToUtf8(bytes));
  return back && *back == bytes;
}

std::string Folded(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The code points of UTF-8 text.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      point = (point << 6) | (utf8[i + k] & 0x3F);
    points.push_back(point);
    i += length;
  }
  return points;
}

std::string Trimmed(const std::string& utf8) {
  std::string text = utf8;
  const auto blank_front = [&] {
    if (text.starts_with(' ') || text.starts_with('\t')) return std::size_t{1};
    return text.starts_with("\xE3\x80\x80") ? std::size_t{3} : std::size_t{0};
  };
  const auto blank_back = [&] {
    if (text.ends_with(' ') || text.ends_with('\t')) return std::size_t{1};
    return text.ends_with("\xE3\x80\x80") ? std::size_t{3} : std::size_t{0};
  };
  while (const std::size_t n = blank_front()) text.erase(0, n);
  while (const std::size_t n = blank_back()) text.erase(text.size() - n);
  return text;
}

bool PlainMatches(const std::string& typed, const calllog::JournalCall& call) {
  const std::string text = Trimmed(cp932::ToUtf8(typed));
  if (text.empty()) return true;
  const std::string folded = Folded(text);
  if (Folded(cp932::ToUtf8(call.name)).find(folded) != std::string::npos) return true;
  if (Folded(cp932::ToUtf8(call.number)).find(folded) != std::string::npos) return true;
  std::string digits;
  for (const char32_t point : CodePoints(text)) {
    if (point >= U'0' && point <= U'9') {
      digits += static_cast<char>(point);
    } else if (point >= U'\uFF10' && point <= U'\uFF19') {
      digits += static_cast<char>('0' + (point - U'\uFF10'));
    } else if (point != U'-' && point != U'\u30FC' && point != U'\u2015' && point != U'\u2010' &&
               point != U'\uFF0D') {
      return false;  // no number
    }
  }
  return !digits.empty() && calllog::NumberDigits(call.number).find(digits) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t cut = input.Byte();
  calllog::JournalCall call;
  call.date = "2025/06/10";
  call.time = "14:03:27";
  call.name = WithoutLineBreaks(input.Field('\0'));
  call.number = WithoutLineBreaks(input.Field('\0'));
  call.area = WithoutLineBreaks(input.Field('\0'));
  const std::string typed(input.Field('\0'));
  const std::string earlier = WithoutLineBreaks(input.Rest());

  // The row reads back as the call.
  const std::string row = calllog::JournalRow(call);
  if (!row.ends_with("\r\n")) fuzz::Differs("a row without its CR LF");
  const auto read = testing_support::ReadCsv(row);
  if (read.size() != 1 || calllog::JournalCallFromFields(read[0]) != call) {
    fuzz::Differs("a row does not read back as its call");
  }

  // A file of a header and earlier rows, cut, ended by the writer's
  // opening, and the new row after it.
  calllog::JournalCall before = call;
  before.name = earlier;
  const std::string file = calllog::JournalHeaderRow() + calllog::JournalRow(before);
  const std::size_t at = std::min<std::size_t>(file.size(), cut * file.size() / 255);
  const std::string_view kept(file.data(), at);
  const std::string_view tail = kept.substr(kept.size() - std::min(kept.size(), append_file::kTailBytes));
  const std::string grown = std::string(kept) + calllog::JournalRowOpening({kept.size(), tail}) + row;
  const auto records = testing_support::ReadCsv(grown);
  if (records.empty() || calllog::JournalCallFromFields(records.back()) != call) {
    fuzz::Differs("the row after a cut file does not read whole");
  }
  if (at == file.size() && (records.size() != 3 || !calllog::IsJournalHeader(records[0]) ||
                            calllog::JournalCallFromFields(records[1]) != before)) {
    fuzz::Differs("a whole file's records changed with a row added");
  }

  // The search against the plain rules, where every text is CP932 that
  // reads back as itself (a number no longer than a router's).
  if (call.number.size() <= 24 && IsValidCp932(typed) && IsValidCp932(call.name) &&
      IsValidCp932(call.number) && calllog::JournalSearch(typed).Matches(call) != PlainMatches(typed, call)) {
    fuzz::Differs("the search differs from the plain rules");
  }
  return 0;
}
