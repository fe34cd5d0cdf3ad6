#pragma once

// The C++ made from a texts table: the header of its CP932 constants, and
// the list of every constant by its name that the texts test reads.

#include "texts_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace texts_header {

struct HeaderNames {
  std::string_view table;      // the table below the source folder, for the readers
  std::string_view include;    // how the code includes the header: "ringdex/texts.h"
  std::string_view space;      // the constants' namespace
};

// `inline constexpr std::string_view kName = "<escaped CP932>";` for every
// row, with the table's comments and blank lines after its first row.
std::string HeaderText(const std::vector<Line>& lines, const HeaderNames& names);

// `<space>_by_name::kTexts`: every constant of the header with its name.
std::string IndexText(const std::vector<Line>& lines, const HeaderNames& names);

// `bytes` as a C++ string literal of exactly those bytes.
std::string CppLiteral(std::string_view bytes);

}  // namespace texts_header
