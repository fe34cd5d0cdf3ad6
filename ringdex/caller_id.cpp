#include "ringdex/caller_id.h"

#include "common/atomic_file.h"
#include "platform/cp932.h"
#include "platform/data_file.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calllog {
namespace {

constexpr std::size_t kMaxNameBytes = 200;

// Whether reading as text would change the words of these bytes: a byte 26
// (Ctrl-Z) ends the file, and a carriage return that no line feed follows is
// dropped so that its neighbours may join. A CR in front of an LF only stands
// beside the white space that ends the word anyway, so the usual CR LF file is
// read as it is, with no copy. 16 bytes at a time where the processor can.
bool TextModeChangesWords(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i eof = _mm_set1_epi8('\x1A');
  for (; i + 17 <= n; i += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const __m128i lone_cr = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr));
    if (_mm_movemask_epi8(_mm_or_si128(lone_cr, _mm_cmpeq_epi8(here, eof))) != 0) return true;
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == '\x1A') return true;
    if (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n')) return true;
  }
  return false;
}

// The file as its words are read: byte 26 (Ctrl-Z) ends it and carriage
// returns are dropped, as a text-mode read on the office PCs does. A dropped
// carriage return does not end a word; the bytes on both sides join.
class FileText {
 public:
  static std::optional<FileText> Read(const std::filesystem::path& file) {
    data_file::Contents bytes = data_file::Read(file);
    if (!bytes.Read()) return std::nullopt;
    FileText text;
    if (TextModeChangesWords(bytes.View())) {
      text.copy_.assign(bytes.View());
      if (const std::size_t end = text.copy_.find('\x1A'); end != std::string::npos) text.copy_.resize(end);
      std::erase(text.copy_, '\r');
      text.copied_ = true;
    } else {
      text.bytes_ = std::move(bytes);
    }
    return text;
  }

  std::string_view View() const { return copied_ ? std::string_view(copy_) : bytes_.View(); }

 private:
  data_file::Contents bytes_;
  std::string copy_;
  bool copied_ = false;
};

constexpr std::array<bool, 256> kWhiteSpace = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'}) table[c] = true;
  return table;
}();

bool IsWhiteSpace(char c) { return kWhiteSpace[static_cast<unsigned char>(c)]; }

bool HasWhiteSpace(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsWhiteSpace);
}

// The end of the word that holds `from`: the first white space at or after it.
// 16 bytes at a time where the processor can: the area-code file is read word
// by word at every call.
std::size_t WordEnd(std::string_view text, std::size_t from) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  // White space is ' ' or a byte from '\t' (9) to '\r' (13): c - 9 < 5 unsigned,
  // done as a signed compare after moving the range to the bottom.
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i five = _mm_set1_epi8(static_cast<char>(5 ^ 0x80));
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i control = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(v, nine), flip), five);
    const int mask = _mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi8(v, space)));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < n; ++i) {
    if (IsWhiteSpace(p[i])) return i;
  }
  return n;
}

// Calls `visit(word)` for each word in file order until it returns true.
// Words have no length limit: one longer than 255 bytes is taken whole, so a
// long line of notes cannot hide or break the record written after it.
template <typename Visit>
void ForEachWord(std::string_view text, Visit visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsWhiteSpace(text[i])) {
      ++i;
      continue;
    }
    const std::size_t end = WordEnd(text, i);
    if (visit(text.substr(i, end - i))) return;
    i = std::max(end, i + 1);  // always onwards, whatever WordEnd says
  }
}

struct AreaRecord {
  std::string_view exchange;  // field 1
  std::string_view prefix;    // field 2
  std::string_view pattern;   // field 3, only its length counts
  std::string_view area;      // field 4
};

// Takes the text in front of the first comma of `rest` and drops it with the
// comma; without a comma the field is empty and `rest` stays whole.
std::string_view TakeField(std::string_view& rest) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return {};
  const std::string_view field = rest.substr(0, comma);
  rest.remove_prefix(comma + 1);
  return field;
}

// Whether the word's field 2 is not empty and begins the number. Field 2
// lies between the first and the second comma; without two commas it is empty.
bool PrefixBegins(std::string_view word, std::string_view number) {
  const std::size_t first = word.find(',');
  if (first == std::string_view::npos) return false;
  const std::size_t second = word.find(',', first + 1);
  if (second == std::string_view::npos || second == first + 1) return false;
  return number.starts_with(word.substr(first + 1, second - first - 1));
}

AreaRecord SplitRecord(std::string_view word) {
  AreaRecord record;
  record.exchange = TakeField(word);
  record.prefix = TakeField(word);
  record.pattern = TakeField(word);
  record.area = word;
  return record;
}

// Puts a hyphen before character `position` (counted from 1): at the front
// for 1 or less, at the end when the position lies beyond it.
void InsertHyphenBefore(std::string& text, std::size_t position) {
  const std::size_t index = std::min(position == 0 ? 0 : position - 1, text.size());
  text.insert(index, 1, '-');
}

struct PrefixRule {
  std::string_view prefix;
  std::size_t first_hyphen;
  std::size_t second_hyphen;
};

// Mobile, IP-phone and free-dial numbers have fixed groupings.
constexpr PrefixRule kPrefixRules[] = {
    {"090", 4, 9}, {"080", 4, 9}, {"070", 4, 9}, {"060", 4, 9},
    {"050", 4, 9}, {"040", 4, 9}, {"0120", 5, 9},
};

// Every CR, LF and CR LF as CR LF; nothing else changes.
std::string WithCrLfBreaks(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 32 + 16);
  std::size_t next_cr = in.find('\r');
  std::size_t next_lf = in.find('\n');
  std::size_t i = 0;
  for (;;) {
    const std::size_t brk = std::min(next_cr, next_lf);
    if (brk == std::string_view::npos) break;
    out.append(in.substr(i, brk - i));
    out += "\r\n";
    i = brk + 1;
    if (in[brk] == '\r' && i < in.size() && in[i] == '\n') ++i;
    if (next_cr < i) next_cr = in.find('\r', i);
    if (next_lf < i) next_lf = in.find('\n', i);
  }
  out.append(in.substr(i));
  return out;
}

}  // namespace

std::string LookUpName(std::string_view number, const std::filesystem::path& phone_book) {
  // White space always ends a word, so such a number is inside none; a search
  // of the whole text would otherwise find it across two words.
  if (number.empty() || HasWhiteSpace(number)) return {};
  const std::optional<FileText> text = FileText::Read(phone_book);
  if (!text) return {};

  // The number holds no white space, so its first occurrence in the text lies
  // inside the first word that holds it, at that word's leftmost occurrence.
  const std::string_view view = text->View();
  const std::size_t hit = view.find(number);
  if (hit == std::string_view::npos) return {};

  const std::size_t after_number = hit + number.size();
  const std::size_t word_end = WordEnd(view, after_number);
  const std::size_t name_start = after_number + 1;  // one separator byte is skipped
  std::string name;
  if (name_start < word_end) {
    // A plain byte cut, which may divide a double-byte character.
    name = view.substr(name_start, std::min(word_end - name_start, kMaxNameBytes));
  }
  name += ' ';
  return name;
}

std::string FormatByAreaCode(std::string_view number, std::string& area_note,
                             const std::filesystem::path& area_file) {
  area_note.clear();
  std::string result(number);
  const std::optional<FileText> text = FileText::Read(area_file);
  if (!text) return result;

  ForEachWord(text->View(), [&](std::string_view word) {
    // Most records do not match: look at the prefix alone before splitting.
    if (!PrefixBegins(word, number)) return false;
    const AreaRecord record = SplitRecord(word);
    InsertHyphenBefore(result, record.pattern.size() + 1);
    // Directly behind the prefix, so that 06 and 061234 give 06-1234-5678.
    InsertHyphenBefore(result, record.prefix.size() + 1);
    area_note = " >";
    area_note += record.area;
    area_note += ' ';
    area_note += record.exchange;
    area_note += texts::kExchangeSuffix;
    return true;
  });
  return result;
}

std::string FormatNumber(std::string_view number, std::string& area_note,
                         const std::filesystem::path& area_file) {
  for (const PrefixRule& rule : kPrefixRules) {
    if (!number.starts_with(rule.prefix)) continue;
    // Only for the note: the fixed grouping wins over any area record.
    FormatByAreaCode(number, area_note, area_file);
    std::string result(number);
    InsertHyphenBefore(result, rule.first_hyphen);
    InsertHyphenBefore(result, rule.second_hyphen);
    return result;
  }
  return FormatByAreaCode(number, area_note, area_file);
}

std::filesystem::path MasterPhoneBookPath(std::string_view master_dir) {
  return cp932::ToPath(master_dir) / kPhoneBookName;
}

bool CopyMasterPhoneBook(std::string_view master_dir, const std::filesystem::path& destination) {
  // Without a master folder there is nothing to copy; the bare file name
  // would name the current folder's phone book instead.
  if (master_dir.empty()) return false;
  try {
    const data_file::Contents master = data_file::Read(MasterPhoneBookPath(master_dir));
    if (!master.Read()) return false;
    // Replaced whole, so a failed copy leaves the old phone book and a lookup
    // never sees a half-written one.
    return !atomic_file::Replace(destination, WithCrLfBreaks(master.View()));
  } catch (...) {
    // The copy is silent by design: any failure just means nothing was copied.
    return false;
  }
}

}  // namespace calllog
