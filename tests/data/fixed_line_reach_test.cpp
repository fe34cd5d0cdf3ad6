// How far the shipped area-code file reaches: valid fixed-line numbers drawn
// evenly from the numbering data it was made from (tools/make-shigai.py
// --sample, libphonenumber's own validity and hyphens), each run through the
// logger's number formatting with that file. The format keys a record by the
// area code alone, so where Japan's split depends on a later digit only one
// form can be right; the file is made to fit at least 97 % of them.

#include "ringdex/caller_id.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSampleSize = 20000;
constexpr double kLeastShare = 0.97;

struct SampledNumber {
  std::string digits;     // as the router reports it
  std::string hyphenated; // as the numbering data writes it
};

// Runs the generator with Debian's Python and reads its sample.
std::vector<SampledNumber> SampleFromTheNumberingData() {
  const std::string command = std::string("'") + DEBIAN_PYTHON + "' '" + MAKE_SHIGAI +
                              "' --sample " + std::to_string(kSampleSize);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<SampledNumber> sample;
  if (!pipe) return sample;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  std::istringstream lines(text);
  SampledNumber number;
  while (lines >> number.digits >> number.hyphenated) sample.push_back(number);
  return sample;
}

std::string Listed(const std::map<std::string, int>& counts) {
  std::string list;
  for (const auto& [range, count] : counts) list += "  " + range + "  x" + std::to_string(count) + "\n";
  return list;
}

TEST(FixedLineReach, AtLeast97PercentOfValidFixedLineNumbersComeOutAsJapanWritesThem) {
  const std::vector<SampledNumber> sample = SampleFromTheNumberingData();
  ASSERT_EQ(sample.size(), static_cast<std::size_t>(kSampleSize))
      << "no sample from " << MAKE_SHIGAI << " (python3-phonenumbers installed?)";

  int right = 0;
  std::vector<std::string> without_note;
  std::map<std::string, int> otherwise;  // by the first five digits
  for (const SampledNumber& number : sample) {
    std::string note;
    const std::string shown = calllog::FormatNumber(number.digits, note, SHIPPED_AREA_CODE_FILE);
    if (shown == number.hyphenated) ++right;
    else ++otherwise[number.digits.substr(0, 5) + " " + number.hyphenated.substr(0, 6) + " " +
                     shown.substr(0, 6)];
    if (note.empty()) without_note.push_back(number.digits);
  }

  const double share = static_cast<double>(right) / static_cast<double>(sample.size());
  std::cout << "fixed-line numbers hyphenated as written: " << right << " of " << sample.size() << " ("
            << share * 100.0 << " %)\n";
  testing::Test::RecordProperty("share_percent", std::to_string(share * 100.0));
  EXPECT_GE(share, kLeastShare) << "ranges that come out otherwise (first digits, written, shown):\n"
                                << Listed(otherwise);
  // Every fixed-line number falls to some record, so an unknown caller always
  // gets a note.
  EXPECT_TRUE(without_note.empty()) << without_note.size() << " without a record, such as "
                                    << without_note.front();
}

}  // namespace
