#include "ringdex/phone_book_writer.h"

#include "platform/atomic_file.h"
#include "platform/data_file.h"
#include "ringdex/caller_id.h"
#include "ringdex/text_encoding.h"

#include <vector>

namespace calllog {
namespace {

constexpr std::string_view kIdeographicSpace = "\x81\x40";  // 　

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A phone book file as the lookup reads its words, with the way back to the
// file's bytes.
struct BookText {
  std::string bytes;  // the file's bytes
  TextEncoding encoding = TextEncoding::kCp932;
  MappedText mapped;  // the bytes as CP932
  // The words' text (Ctrl-Z ends it, carriage returns dropped) and, for each
  // of its bytes, its index in mapped.text.
  std::string text;
  std::vector<std::size_t> mapped_index;
  // Where the words' text ends in mapped.text: a Ctrl-Z, or the end.
  std::size_t mapped_end = 0;

  // The file offset of the character that text byte `i` belongs to.
  std::size_t StartOf(std::size_t i) const { return mapped.file_offset[mapped_index[i]]; }
  // The file offset right after the character that text byte `i` belongs to.
  std::size_t EndOf(std::size_t i) const {
    std::size_t next = mapped_index[i] + 1;
    while (next < mapped.text.size() && mapped.file_offset[next] == mapped.file_offset[mapped_index[i]]) ++next;
    return mapped.file_offset[next];
  }
};

struct ReadBook {
  std::error_code error;
  BookText book;
};

ReadBook Read(const std::filesystem::path& phone_book) {
  ReadBook read;
  const data_file::Contents contents = data_file::Read(phone_book);
  if (contents.status == data_file::Status::kUnreadable) {
    // The read's own reason, which the box names (no access, another
    // program holding the file).
    read.error = contents.error ? contents.error : std::make_error_code(std::errc::io_error);
    return read;
  }
  BookText& book = read.book;
  if (contents.Read()) book.bytes.assign(contents.View());
  book.encoding = DetectEncoding(book.bytes);
  book.mapped = MapToCp932(book.bytes, book.encoding);
  const std::string& all = book.mapped.text;
  book.mapped_end = all.size();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == '\x1A') {
      book.mapped_end = i;
      break;
    }
    if (all[i] == '\r') continue;
    book.text += all[i];
    book.mapped_index.push_back(i);
  }
  return read;
}

// The file's line end: the first one it has, else CR LF.
std::string LineEndOf(const std::string& mapped_text) {
  const std::size_t at = mapped_text.find_first_of("\r\n");
  if (at == std::string::npos) return "\r\n";
  if (mapped_text[at] == '\n') return "\n";
  return at + 1 < mapped_text.size() && mapped_text[at + 1] == '\n' ? "\r\n" : "\r";
}

StoredEntry Written(const std::filesystem::path& phone_book, const BookText& book, std::size_t from,
                    std::size_t to, std::string_view cp932_piece, StoredEntry::Outcome outcome) {
  std::string bytes = book.bytes.substr(0, from);
  bytes += FromCp932(cp932_piece, book.encoding);
  bytes.append(book.bytes, to);
  StoredEntry stored;
  stored.error = atomic_file::Replace(phone_book, bytes);
  stored.outcome = stored.error ? StoredEntry::Outcome::kFailed : outcome;
  return stored;
}

}  // namespace

std::string StoredName(std::string_view typed) {
  std::size_t begin = 0;
  std::size_t end = typed.size();
  while (begin < end && IsBlank(typed[begin])) ++begin;
  while (end > begin && IsBlank(typed[end - 1])) --end;
  std::string name;
  // A blank byte is never the second byte of a two-byte character.
  for (std::size_t i = begin; i < end; ++i) {
    if (IsBlank(typed[i])) {
      name += kIdeographicSpace;
    } else {
      name += typed[i];
    }
  }
  // Nothing but full-width blanks is no name either.
  for (std::size_t i = 0; i < name.size(); i += 2) {
    if (name.compare(i, 2, kIdeographicSpace) != 0) return name;
  }
  return {};
}

EntryName ReadEntryName(const std::filesystem::path& phone_book, std::string_view number) {
  EntryName found;
  const ReadBook read = Read(phone_book);
  if (read.error) {
    found.error = read.error;
    return found;
  }
  const std::string& text = read.book.text;
  if (const std::optional<PhoneBookEntry> entry = FindPhoneBookEntry(text, number)) {
    found.name = text.substr(entry->name_start, entry->word_end - entry->name_start);
  }
  return found;
}

StoredEntry StoreEntry(const std::filesystem::path& phone_book, std::string_view number, std::string_view name) {
  const ReadBook read = Read(phone_book);
  if (read.error) return StoredEntry{StoredEntry::Outcome::kFailed, read.error};
  const BookText& book = read.book;

  if (const std::optional<PhoneBookEntry> entry = FindPhoneBookEntry(book.text, number)) {
    const std::string_view old_name =
        std::string_view(book.text).substr(entry->name_start, entry->word_end - entry->name_start);
    if (old_name == name) return StoredEntry{StoredEntry::Outcome::kUnchanged, {}};
    // The word's last character ends where its name (or its number) ends;
    // a carriage return before the line feed stays.
    const std::size_t word_end_in_file = book.EndOf(entry->word_end - 1);
    if (entry->name_start < entry->word_end) {
      return Written(phone_book, book, book.StartOf(entry->name_start), word_end_in_file, name,
                     StoredEntry::Outcome::kRenamed);
    }
    // No name yet: after its separator, or after the number with one.
    std::string piece = entry->number_end < entry->word_end ? "" : ",";
    piece += name;
    return Written(phone_book, book, word_end_in_file, word_end_in_file, piece, StoredEntry::Outcome::kRenamed);
  }

  // A line of its own where the text ends: before a Ctrl-Z that ends it.
  const std::string& all = book.mapped.text;
  const std::string line_end = LineEndOf(all);
  std::string piece;
  if (book.mapped_end > 0 && all[book.mapped_end - 1] != '\n' && all[book.mapped_end - 1] != '\r') {
    piece += line_end;
  }
  piece += number;
  piece += ',';
  piece += name;
  piece += line_end;
  const std::size_t at = book.mapped.file_offset[book.mapped_end];
  return Written(phone_book, book, at, at, piece, StoredEntry::Outcome::kAdded);
}

}  // namespace calllog
