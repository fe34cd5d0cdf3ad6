#pragma once

// The rows each benchmark program adds to the one summary table that
// tools/bench.sh prints: | figure | measure | value | against | verdict |.
// Rows go to the file named by --table=PATH, or to standard output.

#include <string>
#include <string_view>

namespace bench {

class ReportTable {
 public:
  // Takes --table=PATH out of the arguments, if it is there.
  ReportTable(int& argc, char** argv);

  void Row(std::string_view figure, std::string_view measure, std::string_view value,
           std::string_view against, std::string_view verdict);

 private:
  std::string path_;
};

// "12.3" style numbers for the table.
std::string Fixed(double value, int decimals);
// "met" or "MISSED".
std::string_view Verdict(bool met);

}  // namespace bench
