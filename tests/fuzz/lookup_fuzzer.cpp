// The phone book lookup and the hyphenation against a plain reading of
// their rules: the file converted to CP932 from the encoding it is taken
// for, read as text (Ctrl-Z ends it, carriage returns are dropped), split
// into words at white space, and each word tried in turn: first for the
// number anywhere in it, then, when none holds it, for a word that begins
// with the number in another notation.
//
// Input: the number, a line feed, then the file's bytes; the same bytes
// serve as the phone book and as the area-code file.

#include "fuzz_support.h"
#include "platform/cp932.h"
#include "ringdex/caller_id.h"
#include "ringdex/number_notation.h"
#include "ringdex/text_encoding.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(std::string_view file_bytes) {
  const std::string file = calllog::ToCp932(file_bytes, calllog::DetectEncoding(file_bytes));
  std::string text(file.substr(0, file.find('\x1A')));
  std::erase(text, '\r');
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string PlainLookUpName(std::string_view number, const std::vector<std::string>& words) {
  if (number.empty()) return {};
  for (const std::string& word : words) {
    const std::size_t at = word.find(number);
    if (at == std::string::npos) continue;
    const std::size_t name_start = at + number.size() + 1;
    return (name_start < word.size() ? word.substr(name_start, 200) : std::string()) + " ";
  }
  for (const std::string& word : words) {
    const std::optional<std::size_t> end = calllog::NotationEnd(word, number);
    if (!end) continue;
    // One separator character, a two-byte one whole.
    std::size_t name_start = *end;
    if (name_start < word.size()) name_start += cp932::IsLeadByte(static_cast<unsigned char>(word[name_start])) ? 2 : 1;
    return (name_start < word.size() ? word.substr(name_start, 200) : std::string()) + " ";
  }
  return {};
}

// The field in front of the rest's first comma; without a comma, empty.
std::string Take(std::string& rest) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) return {};
  std::string field = rest.substr(0, comma);
  rest.erase(0, comma + 1);
  return field;
}

void HyphenBefore(std::string& text, std::size_t position) {
  text.insert(std::min(position == 0 ? 0 : position - 1, text.size()), 1, '-');
}

std::string PlainByAreaCode(std::string_view number, std::string& note, const std::vector<std::string>& words) {
  note.clear();
  std::string result(number);
  for (std::string rest : words) {
    const std::string exchange = Take(rest);
    const std::string prefix = Take(rest);
    const std::string pattern = Take(rest);
    if (prefix.empty() || !number.starts_with(prefix)) continue;
    HyphenBefore(result, pattern.size() + 1);
    HyphenBefore(result, prefix.size() + 1);
    note = " >" + rest + " " + exchange + std::string(texts::kExchangeSuffix);
    break;
  }
  return result;
}

std::string PlainFormatNumber(std::string_view number, std::string& note, const std::vector<std::string>& words) {
  struct Rule {
    std::string_view prefix;
    std::size_t first, second;
  };
  for (const Rule& rule : {Rule{"090", 4, 9}, Rule{"0800", 5, 9}, Rule{"080", 4, 9}, Rule{"070", 4, 9}, Rule{"060", 4, 9},
                           Rule{"050", 4, 9}, Rule{"040", 4, 9}, Rule{"0120", 5, 9}}) {
    if (!number.starts_with(rule.prefix)) continue;
    PlainByAreaCode(number, note, words);
    std::string result(number);
    HyphenBefore(result, rule.first);
    HyphenBefore(result, rule.second);
    return result;
  }
  return PlainByAreaCode(number, note, words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string_view number = input.Field('\n');
  const std::string_view file = input.Rest();
  const std::filesystem::path path = fuzz::ScratchFolder() / "data.txt";
  fuzz::WriteFile(path, file);
  const std::vector<std::string> words = Words(file);

  if (calllog::LookUpName(number, path) != PlainLookUpName(number, words)) {
    fuzz::Differs("LookUpName differs from the plain rules");
  }
  std::string note = "stale";
  std::string plain_note = "stale";
  if (calllog::FormatNumber(number, note, path) != PlainFormatNumber(number, plain_note, words) ||
      note != plain_note) {
    fuzz::Differs("FormatNumber or its area note differs from the plain rules");
  }
  return 0;
}
