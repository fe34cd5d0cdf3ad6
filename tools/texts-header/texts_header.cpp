#include "texts_header.h"

#include <cstdio>

namespace texts_header {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A line comment: one that ends in a backslash would go on into the next
// line of the header, so such a comment gets words after it.
std::string Comment(std::string_view text) {
  std::string comment = "//" + std::string(text);
  if (comment.ends_with('\\')) comment += " (a backslash ends this line)";
  return comment;
}

std::string Preamble(const HeaderNames& names) {
  return "#pragma once\n\n// Made by the build from " + std::string(names.table) +
         "; add or change a text there.\n";
}

}  // namespace

std::string CppLiteral(std::string_view bytes) {
  std::string literal = "\"";
  bool after_escape = false;
  char previous = 0;
  for (unsigned char c : bytes) {
    // A compiler that reads trigraphs would take ??= for #, and any other
    // warns: the second question mark is escaped.
    if (c == '"' || c == '\\' || (c == '?' && previous == '?')) {
      literal += '\\';
      literal += static_cast<char>(c);
      after_escape = false;
    } else if (c >= 0x20 && c < 0x7F) {
      // A hex escape takes every hex digit after it: the digit starts a
      // literal of its own.
      if (after_escape && IsHexDigit(static_cast<char>(c))) literal += "\" \"";
      literal += static_cast<char>(c);
      after_escape = false;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      literal += escape;
      after_escape = true;
    }
    previous = static_cast<char>(c);
  }
  return literal + "\"";
}

std::string HeaderText(const std::vector<Line>& lines, const HeaderNames& names) {
  std::string header = Preamble(names) + "// The texts as the CP932 bytes the programs keep, each with its readable\n"
                       "// form beside it where that is not plain ASCII.\n\n#include <string_view>\n\nnamespace " +
                       std::string(names.space) + " {\n\n";
  for (const Line& line : lines) {
    switch (line.kind) {
      case Line::Kind::kBlank:
        header += "\n";
        break;
      case Line::Kind::kComment:
        header += Comment(line.text) + "\n";
        break;
      case Line::Kind::kRow:
        header += "inline constexpr std::string_view " + line.name + " = " + CppLiteral(line.cp932) + ";";
        if (line.cp932 != line.text) header += "  " + Comment(" " + line.text);
        header += "\n";
        break;
    }
  }
  return header + "\n}  // namespace " + std::string(names.space) + "\n";
}

std::string IndexText(const std::vector<Line>& lines, const HeaderNames& names) {
  const std::string space(names.space);
  std::string index = Preamble(names) + "// Every text of " + std::string(names.include) +
                      " by its name, for the texts test.\n\n#include \"" + std::string(names.include) +
                      "\"\n\n#include <string_view>\n#include <utility>\n\nnamespace " + space +
                      "_by_name {\n\ninline constexpr std::pair<std::string_view, std::string_view> kTexts[] = {\n";
  for (const Line& line : lines) {
    if (line.kind == Line::Kind::kRow) index += "    {\"" + line.name + "\", " + space + "::" + line.name + "},\n";
  }
  return index + "};\n\n}  // namespace " + space + "_by_name\n";
}

}  // namespace texts_header
