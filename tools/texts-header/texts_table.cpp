/*
 * Turns the contents of a texts table into lines that carry both the UTF-8 and the CP932 form of
 * each text, or into a list of errors. ReadTable cuts the contents into lines and sorts them into
 * blanks, comments and rows; a row's name goes through IsCppName and its text through TextProblem,
 * which walks it with FirstCharacter and converts it. A faulty row is reported and skipped, and
 * reading goes on, so one run names the faults of many rows.
 */
#include "texts_table.h"

#include "platform/cp932.h"
#include "platform/utf8_sequence.h"

#include <cstdio>
#include <map>
#include <optional>

namespace texts_header {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsCppName(std::string_view name) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Pads to four digits at least: 0x7F gives U+007F, 0x1F600 gives U+1F600.
std::string CodePointName(std::uint32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

// The UTF-8 character at the start of `rest` and its code point; nothing
// when `rest` does not start with one.
struct Character {
  // A view into the caller's text, valid only as long as that text.
  std::string_view bytes;
  std::uint32_t code_point;
};
// `rest` must not be empty, since its first byte is read at once.
std::optional<Character> FirstCharacter(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest.front());
  const std::size_t length = cp932::Utf8SequenceLength(lead);
  // A length of 1 for a byte from 0x80 up means that it cannot start a character.
  if (lead >= 0x80 && length == 1) return std::nullopt;
  if (length > rest.size()) return std::nullopt;
  // The mask strips the length bits off the lead byte, and each later byte adds six bits. For E3
  // 81 82 the length is 3 and the mask 0x0F: 0x3, then 0xC1, then 0x3042.
  std::uint32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(rest[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return Character{rest.substr(0, length), code_point};
}

// What is wrong with a row's text, or nothing; `cp932` gets its CP932 form.
std::optional<std::string> TextProblem(std::string_view text, std::string& cp932) {
  // The caller has made sure that the text is not empty, as back() requires.
  if (IsBlank(text.back())) return "the text ends in a space or a tab, which an editor drops unseen";
  for (std::string_view rest = text; !rest.empty();) {
    const std::optional<Character> c = FirstCharacter(rest);
    if (!c) return "the text is not UTF-8 (is the table saved in another encoding?)";
    if (c->code_point < 0x20 || c->code_point == 0x7F) {
      return "the text holds a control character (" + CodePointName(c->code_point) + ")";
    }
    // Converting one character at a time lets the error name the one at fault; the whole text is
    // converted only after the loop.
    if (!cp932::FromUtf8(c->bytes)) {
      return "the character " + std::string(c->bytes) + " (" + CodePointName(c->code_point) + ") has no CP932 form";
    }
    rest.remove_prefix(c->bytes.size());
  }
  std::optional<std::string> bytes = cp932::FromUtf8(text);
  if (!bytes) return "the text has no CP932 form";
  cp932 = std::move(*bytes);
  return std::nullopt;
}

}  // namespace

// Lines are filled even when there are errors, so the caller must look at `errors` before using
// them.
Table ReadTable(std::string_view contents, std::string_view path) {
  if (contents.starts_with("\xEF\xBB\xBF")) contents.remove_prefix(3);  // the byte order mark of some editors

  Table table;
  // Also tells whether a good row has been seen yet, which decides if comments and blank lines are
  // kept.
  std::map<std::string, int, std::less<>> first_line_of;  // a name -> the line of its row
  const auto error = [&](int line, const std::string& what) {
    table.errors.push_back(std::string(path) + ":" + std::to_string(line) + ": error: " + what);
  };
  int number = 0;
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    // A last line without a newline uses up all that is left; npos + 1 would wrap to 0 and the
    // loop would never end.
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);

    Line kept;
    // Tested before the rows, so that a line of spaces alone is not reported as an indented row.
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
      kept.kind = Line::Kind::kBlank;
    } else if (line.starts_with('#')) {
      kept.kind = Line::Kind::kComment;
      kept.text = line.substr(1);
    } else {
      kept.kind = Line::Kind::kRow;
      if (IsBlank(line.front())) {
        error(number, "a row begins with its name, not with a space or a tab");
        continue;
      }
      const std::size_t name_end = line.find_first_of(" \t");
      const std::string_view name = line.substr(0, name_end);
      // With nothing after the name, `name_end` is npos and so is this.
      const std::size_t text_begin = line.find_first_not_of(" \t", name_end);
      if (!IsCppName(name)) {
        error(number, "'" + std::string(name) + "' is no C++ name; a row is a name, then spaces or tabs, then the text");
        continue;
      }
      if (text_begin == std::string_view::npos) {
        error(number, std::string(name) + " has no text; a row is a name, then spaces or tabs, then the text");
        continue;
      }
      kept.name = name;
      kept.text = line.substr(text_begin);
      if (auto problem = TextProblem(kept.text, kept.cp932)) {
        error(number, kept.name + ": " + *problem);
        continue;
      }
      if (auto [first, added] = first_line_of.try_emplace(kept.name, number); !added) {
        error(number, kept.name + " is in the table already, on line " + std::to_string(first->second));
        continue;
      }
    }
    // The lines before the first row describe the table.
    if (kept.kind == Line::Kind::kRow || !first_line_of.empty()) table.lines.push_back(std::move(kept));
  }
  // Left out when rows have failed, since their errors already say why nothing was kept.
  if (first_line_of.empty() && table.errors.empty()) table.errors.push_back(std::string(path) + ": error: the table has no texts");
  return table;
}

}  // namespace texts_header
