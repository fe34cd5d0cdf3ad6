#include "ringdex/caller_id.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/data_file.h"
#include "platform/error_reason.h"
#include "platform/program_log.h"
#include "ringdex/byte_search.h"
#include "ringdex/notation_search.h"
#include "ringdex/text_encoding.h"
#include "ringdex/texts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calllog {
namespace {

constexpr std::size_t kMaxNameBytes = 200;

// A data file's bytes as CP932: the file's own bytes when it is saved in
// CP932, as the programs write it (no copy), else converted from the
// encoding it is saved in (ringdex/text_encoding.h).
class Cp932Bytes {
 public:
  static std::optional<Cp932Bytes> Read(const std::filesystem::path& file) {
    data_file::Contents bytes = data_file::Read(file);
    if (!bytes.Read()) return std::nullopt;
    return Of(std::move(bytes));
  }

  static Cp932Bytes Of(data_file::Contents bytes) {
    Cp932Bytes text;
    const TextEncoding encoding = DetectEncoding(bytes.View());
    if (encoding == TextEncoding::kCp932) {
      text.bytes_ = std::move(bytes);
    } else {
      text.converted_ = std::make_unique<std::string>(ToCp932(bytes.View(), encoding));
    }
    return text;
  }

  std::string_view View() const { return converted_ ? std::string_view(*converted_) : bytes_.View(); }

 private:
  data_file::Contents bytes_;
  // On the heap, so that a view of it survives a move of this object.
  std::unique_ptr<std::string> converted_;
};

// The text as its words are read: byte 26 (Ctrl-Z) ends it and carriage
// returns are dropped, as a text-mode read on the office PCs does. A dropped
// carriage return does not end a word; the bytes on both sides join. Views
// the bytes it is made of, which must outlive it.
class FileText {
 public:
  // The usual file (CR LF line ends, no byte 26) is read as it is, with no copy.
  static FileText Of(std::string_view bytes) {
    FileText text;
    if (FindTextModeByte(bytes) != std::string_view::npos) {
      text.copy_ = std::make_unique<std::string>(bytes);
      if (const std::size_t end = text.copy_->find('\x1A'); end != std::string::npos) text.copy_->resize(end);
      std::erase(*text.copy_, '\r');
      text.view_ = *text.copy_;
    } else {
      text.view_ = bytes;
    }
    return text;
  }

  std::string_view View() const { return view_; }

 private:
  std::string_view view_;
  std::unique_ptr<std::string> copy_;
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

#if defined(__SSE2__)
// The white-space bytes of 16 as a bit mask. White space is ' ' or a byte
// from '\t' (9) to '\r' (13): c - 9 < 5 unsigned, done as a signed compare
// after moving the range to the bottom.
int WhiteSpaceMask(__m128i v) {
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i five = _mm_set1_epi8(static_cast<char>(5 ^ 0x80));
  const __m128i control = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(v, nine), flip), five);
  return _mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
}
#endif

// The end of the word that holds `from`: the first white space at or after it.
// 16 bytes at a time where the processor can.
std::size_t WordEnd(std::string_view text, std::size_t from) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const int mask = WhiteSpaceMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  for (; i < n; ++i) {
    if (IsWhiteSpace(p[i])) return i;
  }
  return n;
}

// The name of an entry whose name begins at `name_start` (after the number
// and its separator): the rest of the word, at most kMaxNameBytes of it, and
// one space.
std::string NameFrom(std::string_view text, std::size_t name_start, std::size_t word_end) {
  std::string name;
  if (name_start < word_end) {
    // A plain byte cut, which may divide a double-byte character.
    name = text.substr(name_start, std::min(word_end - name_start, kMaxNameBytes));
  }
  name += ' ';
  return name;
}

// The number's first occurrence lies inside the first word that holds it (the
// number holds no white space): the name is the rest of that word after one
// separator byte.
std::string NameAfter(std::string_view text, std::size_t after_number, std::size_t word_end) {
  return NameFrom(text, after_number + 1, word_end);  // one separator byte is skipped
}

// Whether the word [from, word_end) of a file's bytes as read is the word the
// text has: no byte 26 inside it, and not ended by a carriage return that no
// line feed follows (which the text drops, joining the next bytes on).
bool WordReadsAsItIs(std::string_view raw, std::size_t from, std::size_t word_end) {
  if (raw.substr(from, word_end - from).find('\x1A') != std::string_view::npos) return false;
  return !(word_end < raw.size() && raw[word_end] == '\r' && (word_end + 1 == raw.size() || raw[word_end + 1] != '\n'));
}

// The first word, in file order, whose field 2 (between its first and its
// second comma) is not empty and begins `number`: the area record that
// applies. Such a field 2 follows a comma with the number's first byte and
// then its second byte or the closing comma; only where those three bytes
// fit (16 places at a time where the processor can) is the comma checked to
// be its word's first and the field compared. The area-code file is read at
// every call, and hardly any of its records fits that far.
std::optional<std::string_view> FirstMatchingRecord(std::string_view text, std::string_view number) {
  if (number.empty()) return std::nullopt;
  const char* p = text.data();
  const std::size_t n = text.size();
  const char first = number[0];
  const char second = number.size() > 1 ? number[1] : ',';
  // A comma at `i` that opens a matching field 2: the record, or nothing.
  const auto record_opened_at = [&](std::size_t i) -> std::optional<std::string_view> {
    std::size_t start = i;
    while (start > 0 && !IsWhiteSpace(p[start - 1])) {
      if (p[start - 1] == ',') return std::nullopt;  // not its word's first comma
      --start;
    }
    std::size_t close = i + 1;
    while (close < n && p[close] != ',' && !IsWhiteSpace(p[close])) ++close;
    if (close == n || p[close] != ',') return std::nullopt;  // no second comma
    // An empty field 2 matches no number. The fast test above also takes the
    // comma that closes it for a number's first byte when the number begins
    // with a comma.
    if (close == i + 1) return std::nullopt;
    if (!number.starts_with(text.substr(i + 1, close - i - 1))) return std::nullopt;
    return text.substr(start, WordEnd(text, close) - start);
  };
  const auto fits = [&](std::size_t i) {
    return p[i] == ',' && i + 2 < n && p[i + 1] == first && (p[i + 2] == second || p[i + 2] == ',');
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i want1 = _mm_set1_epi8(first);
  const __m128i want2 = _mm_set1_epi8(second);
  for (; i + 18 <= n; i += 16) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 2));
    const __m128i at = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(v0, comma), _mm_cmpeq_epi8(v1, want1)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v2, want2), _mm_cmpeq_epi8(v2, comma)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(at));
    while (mask != 0) {
      if (auto record = record_opened_at(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return record;
      mask &= mask - 1;
    }
  }
#endif
  for (; i < n; ++i) {
    if (fits(i)) {
      if (auto record = record_opened_at(i)) return record;
    }
  }
  return std::nullopt;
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

// Mobile, IP-phone and free-dial numbers have fixed groupings. 0800 is free
// dial, written 0800-123-4567: it comes before the mobile 080, which would
// make it 080-0123-4567.
constexpr PrefixRule kPrefixRules[] = {
    {"090", 4, 9}, {"0800", 5, 9}, {"080", 4, 9}, {"070", 4, 9}, {"060", 4, 9},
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

// The lookup's second pass: a word that begins with the number in another
// notation. Its separator is one character, a two-byte one whole.
PhoneBookEntry NotationEntryAt(std::string_view text, const NotationWord& word) {
  const std::size_t word_end = WordEnd(text, word.notation_end);
  std::size_t name_start = word.notation_end;
  if (name_start < word_end) {
    name_start += cp932::IsLeadByte(static_cast<unsigned char>(text[name_start])) ? 2 : 1;
  }
  return PhoneBookEntry{word.word_start, word.notation_end, std::min(name_start, word_end), word_end};
}

std::optional<PhoneBookEntry> FindNotationEntry(std::string_view text, std::string_view number) {
  const std::optional<NotationWord> word = FindNotationWord(text, number);
  if (!word) return std::nullopt;
  return NotationEntryAt(text, *word);
}

}  // namespace

std::string LookUpName(std::string_view number, const std::filesystem::path& phone_book) {
  // White space always ends a word, so such a number is inside none; a search
  // of the whole text would otherwise find it across two words.
  if (number.empty() || HasWhiteSpace(number)) return {};
  std::optional<Cp932Bytes> bytes = Cp932Bytes::Read(phone_book);
  if (!bytes) return {};

  // One pass over the bytes as read finds the number, unless a byte that
  // reading as text changes comes first. Then, or when such a byte lies in
  // the word that holds the number or ends it, the text is read as text.
  // The same pass finds the first word in another notation, which counts
  // when nothing holds the number as it is.
  const std::string_view raw = bytes->View();
  const LookupFind found = FindForLookup(raw, number);
  if (found.exact.kind == RawTextFind::Kind::kNeedle) {
    const std::size_t word_end = WordEnd(raw, found.exact.at + number.size());
    if (WordReadsAsItIs(raw, found.exact.at, word_end)) {
      return NameAfter(raw, found.exact.at + number.size(), word_end);
    }
  }
  if (found.exact.kind == RawTextFind::Kind::kNothing) {
    // No byte that reading as text changes: the bytes are the text.
    if (!found.notation) return {};
    const PhoneBookEntry entry = NotationEntryAt(raw, *found.notation);
    return NameFrom(raw, entry.name_start, entry.word_end);
  }
  const FileText text = FileText::Of(raw);
  const std::string_view view = text.View();
  const std::optional<PhoneBookEntry> entry = FindPhoneBookEntry(view, number);
  if (!entry) return {};
  return NameFrom(view, entry->name_start, entry->word_end);
}

std::optional<PhoneBookEntry> FindPhoneBookEntry(std::string_view text, std::string_view number) {
  if (number.empty() || HasWhiteSpace(number)) return std::nullopt;
  const std::size_t hit = FindBytes(text, number);
  if (hit == std::string_view::npos) return FindNotationEntry(text, number);
  std::size_t start = hit;
  while (start > 0 && !IsWhiteSpace(text[start - 1])) --start;
  const std::size_t number_end = hit + number.size();
  const std::size_t word_end = WordEnd(text, number_end);
  return PhoneBookEntry{start, number_end, std::min(number_end + 1, word_end), word_end};
}

std::string FormatByAreaCode(std::string_view number, std::string& area_note,
                             const std::filesystem::path& area_file) {
  area_note.clear();
  std::string result(number);
  const std::optional<Cp932Bytes> bytes = Cp932Bytes::Read(area_file);
  if (!bytes) return result;
  const FileText text = FileText::Of(bytes->View());

  if (const std::optional<std::string_view> word = FirstMatchingRecord(text.View(), number)) {
    const AreaRecord record = SplitRecord(*word);
    InsertHyphenBefore(result, record.pattern.size() + 1);
    // Directly behind the prefix, so that 06 and 061234 give 06-1234-5678.
    InsertHyphenBefore(result, record.prefix.size() + 1);
    area_note = " >";
    area_note += record.area;
    area_note += ' ';
    area_note += record.exchange;
    area_note += texts::kExchangeSuffix;
  }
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

namespace {

std::string PathText(const std::filesystem::path& path) { return cp932::ToUtf8(cp932::FromPath(path)); }

}  // namespace

bool CopyMasterPhoneBook(std::string_view master_dir, const std::filesystem::path& destination) {
  return MasterPhoneBookCopier().Copy(master_dir, destination) == MasterPhoneBookCopier::Result::kCopied;
}

std::optional<MasterPhoneBookCopier::Stamp> MasterPhoneBookCopier::StampOf(
    const std::filesystem::path& file) {
  std::error_code ec;
  Stamp stamp;
  stamp.size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  stamp.written = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  return stamp;
}

MasterPhoneBookCopier::Result MasterPhoneBookCopier::Copy(std::string_view master_dir,
                                                          const std::filesystem::path& destination) {
  last_.reset();
  const Outcome outcome = CopyOnce(master_dir, destination);
  if (!outcome.copied) {
    // Once until a copy is made again: the per-call refresh tries at every
    // datagram.
    if (!failing_ && !master_dir.empty()) {
      std::string line = "Master phone book not copied: " + outcome.step;
      if (outcome.error) line += ": " + error_reason::SystemTextUtf8(outcome.error);
      program_log::Warning(line);
    }
    failing_ = true;
    return Result::kFailed;
  }
  failing_ = false;
  return Result::kCopied;
}

MasterPhoneBookCopier::Outcome MasterPhoneBookCopier::CopyOnce(std::string_view master_dir,
                                                                const std::filesystem::path& destination) {
  // Without a master folder there is nothing to copy; the bare file name
  // would name the current folder's phone book instead.
  if (master_dir.empty()) return {};
  try {
    const std::filesystem::path source = MasterPhoneBookPath(master_dir);
    // A look before the read and one after it: a master being saved meanwhile
    // changes its size or time, and what was read may end in a cut entry.
    const std::optional<Stamp> master = StampOf(source);
    const data_file::Contents bytes = data_file::Read(source);
    if (!master || !bytes.Read()) return {false, bytes.error, "cannot read " + PathText(source)};
    MasterRead();
    if (bytes.size != master->size || StampOf(source) != master) {
      return {false, {}, PathText(source) + " changed while it was read"};
    }
    // Replaced whole, so a failed copy leaves the old phone book and a lookup
    // never sees a half-written one. The copy keeps the master's encoding;
    // the lookup converts. A line feed byte in UTF-16 is half a character,
    // so such a master is copied byte for byte.
    const TextEncoding encoding = DetectEncoding(bytes.View());
    const bool utf16 = encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be;
    if (const std::error_code ec =
            atomic_file::Replace(destination, utf16 ? std::string(bytes.View()) : WithCrLfBreaks(bytes.View()))) {
      return {false, ec, "cannot write " + PathText(destination)};
    }
    if (const std::optional<Stamp> copy = StampOf(destination)) {
      last_ = Stamps{std::string(master_dir), destination, *master, *copy};
    }
    return {true, {}, {}};
  } catch (const std::exception& e) {
    return {false, {}, e.what()};
  }
}

MasterPhoneBookCopier::Result MasterPhoneBookCopier::CopyIfChanged(
    std::string_view master_dir, const std::filesystem::path& destination) {
  if (last_ && last_->master_dir == master_dir && last_->destination == destination &&
      StampOf(MasterPhoneBookPath(master_dir)) == last_->master && StampOf(destination) == last_->copy) {
    return Result::kUpToDate;
  }
  return Copy(master_dir, destination);
}

}  // namespace calllog
