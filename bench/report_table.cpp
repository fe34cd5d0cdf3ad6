/*
 * Builds one Markdown table row per call and appends it to the chosen file or to standard output.
 * The constructor settles the destination for all later rows.
 */
#include "report_table.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace bench {

ReportTable::ReportTable(int& argc, char** argv) {
  constexpr std::string_view kFlag = "--table=";
  int kept = 1;
  // Compacts argv in place, which works because kept never passes i. If the flag is repeated, the
  // last one wins.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kFlag)) {
      path_ = arg.substr(kFlag.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
}

void ReportTable::Row(std::string_view figure, std::string_view measure, std::string_view value,
                      std::string_view against, std::string_view verdict) {
  std::string row = "| ";
  for (std::string_view cell : {figure, measure, value, against, verdict}) {
    row += cell;
    row += " | ";
  }
  row.pop_back();
  row += '\n';
  if (path_.empty()) {
    std::cout << row << std::flush;
  } else {
    // Append mode preserves rows already written, including those of other programs.
    std::ofstream(path_, std::ios::app) << row;
  }
}

std::string Fixed(double value, int decimals) {
  char text[64];
  // Output longer than 63 characters is cut off, not overrun.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string_view Verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace bench
