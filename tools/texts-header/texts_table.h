#pragma once

// A texts table as its folder keeps it (texts.txt): each row a C++ name,
// then spaces or tabs, then the text to the end of the line, in UTF-8;
// lines that begin with # are comments, and blank lines are allowed. Read
// and checked here, for the header of CP932 constants made from it.

#include <string>
#include <string_view>
#include <vector>

namespace texts_header {

// A line from the first row on, as the header keeps it: the comments and
// blank lines before that row describe the table, not its texts.
struct Line {
  enum class Kind { kRow, kComment, kBlank };
  Kind kind = Kind::kBlank;
  std::string name;     // a row's C++ name
  std::string text;     // a row's text (UTF-8), or a comment without its #
  std::string cp932;    // a row's text in CP932
};

struct Table {
  std::vector<Line> lines;
  // "<path>:<line>: error: <what>", one for every row that breaks a rule.
  std::vector<std::string> errors;
};

// Reads a table's contents; `path` names it in the errors.
Table ReadTable(std::string_view contents, std::string_view path);

}  // namespace texts_header
